import QtQuick
import QtQuick.Controls.Material
import Nilar

// A chip of the sort sheet (toggled or chosen) or of the chips row
// (removable: a press removes it; its close icon stands at the end, clear
// of the border).
AbstractButton {
    id: chip
    property bool removable: false
    objectName: "chip-" + text
    implicitHeight: 34
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    leftPadding: 12
    rightPadding: 12
    background: Rectangle {
        radius: 17
        color: chip.checked ? Theme.chipChecked : Theme.chip
        border.color: chip.checked ? Theme.blue : Theme.chipBorder
    }
    contentItem: Row {
        spacing: 6
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            font: chip.font.bold ? Theme.style(12, Font.Bold) : Theme.smallBody
            color: chip.checked ? Theme.blue : Theme.bodyColor
        }
        Image {
            objectName: "chipClose"
            visible: chip.removable
            anchors.verticalCenter: parent.verticalCenter
            sourceSize.width: 14
            sourceSize.height: 14
            source: "qrc:/assets/images/close.svg"
        }
    }
}
