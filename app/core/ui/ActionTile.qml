import QtQuick
import QtQuick.Controls.Material
import Nilar

// One tappable action of a row: a glowing navy box with the icon, and the
// label below.
AbstractButton {
    id: tile
    property url iconSource
    property string label
    property color itemColor: "white"

    implicitWidth: Math.max(40, caption.implicitWidth)
    implicitHeight: 40 + 6 + caption.implicitHeight

    contentItem: Item {
        // The glow: a soft halo of the item's colour under the box.
        Rectangle {
            anchors.centerIn: box
            anchors.verticalCenterOffset: 3
            anchors.horizontalCenterOffset: 1
            width: 34
            height: 34
            radius: 17
            color: tile.itemColor
            opacity: 0.35
        }
        Rectangle {
            id: box
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            radius: 24
            color: Qt.rgba(0x09 / 255, 0x2A / 255, 0x5A / 255, 0.9)
            Image {
                anchors.fill: parent
                anchors.margins: 4 + 4
                source: tile.iconSource
                sourceSize.width: width
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
            }
        }
        Text {
            id: caption
            anchors.top: box.bottom
            anchors.topMargin: 6
            anchors.horizontalCenter: parent.horizontalCenter
            text: tile.label
            font.family: Theme.fontFamily
            font.pixelSize: Theme.scaled(12)
            font.weight: Font.Bold
            color: Theme.bodyColor
        }
    }
    background: null
}
