import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nilar

// The application shell: one light theme, right-to-left, the top message
// above every screen, and the first screen chosen from the intro flag each
// time it builds.
Item {
    id: rootApp
    objectName: "rootApp"

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        focus: true
        Component.onCompleted: {
            Routes.navigator = navigator
            AppShell.readIntroFlag() ? push(introScreen) : push(Routes.splash)
        }
    }

    // In the popup layer, so that dialogs, sheets and the loading overlay
    // never cover the message.
    TopMessageBar {
        parent: Overlay.overlay
        anchors.top: parent.top
    }

    Component {
        id: introScreen
        IntroScreen {
            onFinished: Routes.goToSignUp(navigator)
        }
    }
}
