import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One bank account of the list: its name and its balance, red below zero.
ItemDelegate {
    id: tile
    required property string accountId
    required property string name
    required property double balance
    signal tapped(string accountId)

    objectName: "account-" + accountId
    padding: 12
    onClicked: tile.tapped(tile.accountId)

    contentItem: RowLayout {
        spacing: 8
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Format.isolated(tile.name)
            elide: Text.ElideRight
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        Text {
            objectName: "accountBalance"
            textFormat: Text.PlainText
            text: "\u200E" + Format.formatAmount(tile.balance)
            font: Theme.smallTitle
            color: tile.balance < 0 ? Theme.red : Theme.green
        }
        Text {
            textFormat: Text.PlainText
            text: "ریال"
            font: Theme.smallLabel
            color: Theme.withAlpha(tile.balance < 0 ? Theme.red : Theme.green, 0.7)
        }
    }
}
