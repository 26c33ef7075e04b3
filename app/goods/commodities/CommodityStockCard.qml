import QtQuick
import QtQuick.Layouts
import Nilar

// A commodity's stock: the quantity without its sign, the unit, and
// whether there is stock or a shortage, green or red.
Rectangle {
    id: card
    required property CommodityRecord record

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Theme.card
    border.width: 0.5
    border.color: Theme.divider

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        Text {
            textFormat: Text.PlainText
            text: "موجودی : "
            font: Theme.smallTitle
            color: Theme.titleColor
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "stockLine"
            textFormat: Text.PlainText
            text: card.record.stockText + " " + card.record.unit
            font: Theme.smallTitle
            color: card.record.stockColor
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "stockStatus"
            textFormat: Text.PlainText
            text: card.record.statusText
            font: Theme.smallTitle
            color: card.record.stockColor
        }
    }
}
