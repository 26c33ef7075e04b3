import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A balance over Rial figures: its label, its digits without a sign and
// whether it is a shortage (red) or cash in hand (green).
Rectangle {
    id: card
    property string label
    property double balance: 0

    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: Theme.card
    border.color: Theme.withAlpha(Theme.cardShadow, 0.5)

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6
        RowLayout {
            spacing: 6
            Label { textFormat: Text.PlainText; text: card.label; font: Theme.mediumBody; color: Theme.bodyColor }
            Label {
                objectName: "summaryAmount"
                textFormat: Text.PlainText
                // Left to right: the digits read as one number.
                text: "\u200E" + Format.formatAmount(Math.abs(card.balance))
                font: Theme.mediumTitle
                color: Theme.titleColor
            }
            Label { textFormat: Text.PlainText; text: "ریال"; font: Theme.mediumBody; color: Theme.bodyColor }
        }
        Label {
            objectName: "summaryStanding"
            textFormat: Text.PlainText
            text: card.balance < 0 ? "کسری دارید" : "نقدینگی دارید"
            font: Theme.smallTitle
            color: card.balance < 0 ? Theme.red : Theme.green
        }
    }
}
