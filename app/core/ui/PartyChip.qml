import QtQuick
import QtQuick.Controls.Material
import Nilar

// A chip of the sort sheet (toggled or chosen) or of the chips row
// (removable: a press removes it).
AbstractButton {
    id: chip
    property bool removable: false
    objectName: "chip-" + text
    implicitHeight: 34
    implicitWidth: label.implicitWidth + (removable ? 40 : 24)
    background: Rectangle {
        radius: 17
        color: chip.checked ? Theme.chipChecked : Theme.chip
        border.color: chip.checked ? Theme.blue : Theme.chipBorder
    }
    contentItem: Item {
        Text {
            id: label
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: chip.removable ? 8 : 0
            text: chip.text
            font: Theme.smallBody
            color: chip.checked ? Theme.blue : Theme.bodyColor
        }
        Image {
            visible: chip.removable
            anchors.left: parent.left
            anchors.leftMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            sourceSize.width: 14
            sourceSize.height: 14
            source: "qrc:/assets/images/close.svg"
        }
    }
}
