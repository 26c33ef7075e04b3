import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nilar

// The photo in a box of its own size in pixels, fitted inside the window
// without cropping; or, given a `boxSize`, filling a box of that size as a
// thumbnail does, cropped to it. A close button stands over its corner.
Popup {
    id: preview
    property url fileUrl
    property size pixelSize
    property size boxSize: Qt.size(0, 0)

    readonly property size box: boxSize.width > 0 ? boxSize : pixelSize
    readonly property real fitScale: Math.min(1,
        ((Overlay.overlay ? Overlay.overlay.width : 400) - 32) / Math.max(box.width, 1),
        ((Overlay.overlay ? Overlay.overlay.height : 800) - 32) / Math.max(box.height, 1))

    anchors.centerIn: Overlay.overlay
    width: box.width * fitScale
    height: box.height * fitScale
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
            clip: true
            fillMode: preview.boxSize.width > 0 ? Image.PreserveAspectCrop : Image.PreserveAspectFit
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
