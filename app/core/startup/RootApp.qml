import QtQuick
import QtQuick.Controls.Material
import Nilar

// The application shell: one light theme, right-to-left, and the first
// screen chosen from the intro flag each time it builds.
Item {
    id: rootApp
    objectName: "rootApp"

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        Component.onCompleted: push(AppShell.readIntroFlag() ? introScreen : splashScreen)
    }

    Component {
        id: introScreen
        IntroScreen {
            onFinished: navigator.replace(null, signUpScreen)
        }
    }

    Component {
        id: splashScreen
        SplashScreen {}
    }

    Component {
        id: signUpScreen
        SignUpScreen {}
    }
}
