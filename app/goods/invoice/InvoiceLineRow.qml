import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One line of an invoice, from the start: the commodity's photo or a box,
// its name, "(quantity unit)", the line total and the red remove button.
Item {
    id: row
    required property int index
    required property invoiceLine line
    required property var lineId
    required property string name
    required property string quantityText
    required property string totalText
    required property string imageSource
    property bool showDivider: false
    signal remove()

    objectName: "invoiceLine_" + name
    implicitHeight: 56

    Rectangle {
        visible: row.showDivider
        width: parent.width
        height: 1
        color: Theme.divider
    }
    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        CommodityPicture {
            source: row.imageSource
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                objectName: "lineName"
                text: Format.isolated(row.name)
                // In the middle of the row, as the picture and the total,
                // however tall a box the row's layout gave it.
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideLeft
                font: Theme.smallTitle
                color: Theme.titleColor
            }
            Text {
                objectName: "lineQuantityText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: row.quantityText
                elide: Text.ElideLeft
                font: Theme.smallBody
                color: Theme.bodyColor
            }
        }
        Text {
            objectName: "lineTotal"
            textFormat: Text.PlainText
            text: row.totalText
            font: Theme.smallTitle
            color: Theme.titleColor
        }
        RoundButton {
            objectName: "removeLine"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            flat: true
            text: "✕"
            Material.foreground: Theme.red
            onClicked: row.remove()
        }
    }
}
