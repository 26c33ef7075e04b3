import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nilar

// The photo at its own size in pixels, fitted inside the window without
// cropping, with a close button over its corner.
Popup {
    id: preview
    property url fileUrl
    property size pixelSize

    readonly property real fitScale: Math.min(1,
        ((Overlay.overlay ? Overlay.overlay.width : 400) - 32) / Math.max(pixelSize.width, 1),
        ((Overlay.overlay ? Overlay.overlay.height : 800) - 32) / Math.max(pixelSize.height, 1))

    anchors.centerIn: Overlay.overlay
    width: pixelSize.width * fitScale
    height: pixelSize.height * fitScale
    modal: true
    // Takes the keys while shown: Escape closes the preview, not the sheet
    // that opened it.
    focus: true
    padding: 0
    Overlay.modal: Rectangle { color: Theme.photoScrim }
    background: null

    contentItem: Item {
        objectName: "imagePreview"
        Image {
            anchors.fill: parent
            source: preview.fileUrl
            cache: false
            fillMode: Image.PreserveAspectFit
        }
        AbstractButton {
            objectName: "previewClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: 44
            height: 44
            onClicked: preview.close()
            background: Rectangle { radius: 22; color: Theme.photoClose }
            contentItem: Image {
                source: "qrc:/assets/images/close.svg"
                sourceSize.width: 32
                sourceSize.height: 32
                fillMode: Image.Pad
            }
        }
    }
}
