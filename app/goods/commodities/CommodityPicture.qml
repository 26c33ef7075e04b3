import QtQuick
import Nilar

// A commodity's picture, 36 by 36 with corners of radius 14, or the box
// icon on a light grey-brown square when it has none.
Item {
    id: picture
    property string source
    // The colour around the picture, which its rounded corners show.
    property color backgroundColor: Theme.pageBackground

    implicitWidth: 36
    implicitHeight: 36

    Rectangle {
        visible: picture.source.length === 0 || image.status !== Image.Ready
        anchors.fill: parent
        radius: 12
        color: Theme.commodityBadge
        Image {
            anchors.centerIn: parent
            source: "qrc:/assets/images/commodity-box.svg"
            sourceSize.width: 24
            sourceSize.height: 24
        }
    }
    Image {
        id: image
        anchors.fill: parent
        visible: status === Image.Ready
        source: picture.source
        sourceSize.width: 72
        sourceSize.height: 72
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        // Rounds the corners: a frame in the surrounding colour.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: 18
            color: "transparent"
            border.width: 4
            border.color: picture.backgroundColor
        }
    }
}
