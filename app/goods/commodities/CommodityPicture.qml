import QtQuick
import Nilar

// A commodity's picture, 36 by 36 with round corners, or the box icon on a
// light grey-brown square when it has none.
Item {
    id: picture
    property string source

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
    }
}
