import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The one photo of an entry, invoice, bank transaction or commodity. Empty,
// a tap asks for the source; with a photo, a tap previews it and the red
// button removes it. A record's photo on the service shows once loaded.
// `photoPicked(file)` and `photoRemoved()` tell the form.
ColumnLayout {
    id: field
    property string label: "تصویر ضمیمه"
    property string imageId
    property string imageType
    property bool transactionPhoto: true
    // Whether the shown photo may be removed; without, a tap on it picks
    // another in its place.
    property bool removable: true
    // The colour around the field, which the photo's rounded corners show.
    property color backgroundColor: Theme.pageBackground
    readonly property alias attachment: attachment
    signal photoPicked(string file)
    signal photoRemoved()

    spacing: 8

    ImageAttachment {
        id: attachment
        imageId: field.imageId
        imageType: field.imageType
        transactionPhoto: field.transactionPhoto
        onPicked: file => field.photoPicked(file)
        onRemoved: field.photoRemoved()
    }
    Component.onCompleted: attachment.load()

    AbstractButton {
        id: box
        objectName: "attachmentBox"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: attachment.hasFile ? photo.width : 96
        implicitHeight: attachment.hasFile ? photo.height : 96
        onClicked: attachment.hasFile && field.removable ? preview.open() : source.open()
        background: Rectangle {
            visible: !attachment.hasFile
            radius: 12
            color: Theme.photoPlaceholder
        }
        contentItem: Item {
            Image {
                visible: !attachment.hasFile
                anchors.centerIn: parent
                source: "qrc:/assets/images/photo.svg"
                sourceSize.width: 64
                sourceSize.height: 64
            }
        }
        Image {
            id: photo
            objectName: "attachmentPhoto"
            visible: attachment.hasFile
            source: attachment.fileUrl
            cache: false
            fillMode: Image.PreserveAspectFit
            width: Math.min(160, implicitWidth * 160 / Math.max(implicitWidth, implicitHeight, 1))
            height: Math.min(160, implicitHeight * 160 / Math.max(implicitWidth, implicitHeight, 1))
            // Rounds the corners: a frame in the surrounding colour.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -6
                radius: 20
                color: "transparent"
                border.width: 6
                border.color: field.backgroundColor
            }
        }
        AbstractButton {
            objectName: "attachmentRemove"
            visible: attachment.hasFile && field.removable
            x: photo.width - 18
            y: -18
            width: 36
            height: 36
            onClicked: attachment.remove()
            background: Rectangle { radius: 18; color: Theme.photoRemove }
            contentItem: Image {
                source: "qrc:/assets/images/remove.svg"
                sourceSize.width: 22
                sourceSize.height: 22
                fillMode: Image.Pad
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        // Lets the field take the width its form gives it, so that the
        // photo stands in its middle: at the form's edge, the remove button
        // over the photo's corner would fall outside the window.
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: field.label
        font: Theme.smallTitle
        color: Theme.titleColor
    }

    ImageSourceDialog {
        id: source
        onChosen: kind => {
            if (kind === "camera")
                attachment.takePhoto()
            else if (kind === "gallery")
                attachment.pickFromGallery()
        }
    }
    ImagePreviewDialog {
        id: preview
        fileUrl: attachment.fileUrl
        pixelSize: Qt.size(attachment.pixelSize.width, attachment.pixelSize.height)
    }
}
