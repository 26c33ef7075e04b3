import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A screen's waiting overlay: the whole window dimmed and "چند لحظه صبر
// کنید" in the middle while the handle says so. Declared inside the screen,
// it goes away with it; the back action still closes the screen under it.
AlertBox {
    id: overlay
    objectName: "loadingOverlay"
    property alias controller: overlayHandle.controller
    readonly property LoadingOverlayHandle handle: overlayHandle

    LoadingOverlayHandle { id: overlayHandle }

    visible: overlayHandle.shown
    width: implicitWidth
    Overlay.modal: Rectangle { color: Theme.loadingScrim }

    RowLayout {
        spacing: 12
        BusyIndicator {
            running: overlay.visible
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Material.accent: Theme.titleColor
        }
        Text {
            text: "چند لحظه صبر کنید"
            font: Theme.smallTitle
            color: Theme.titleColor
        }
    }
}
