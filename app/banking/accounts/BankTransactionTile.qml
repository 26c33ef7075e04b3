import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One deposit (green) or withdrawal (red) of an account: its kind, the
// party it was made for, its date and amount.
ItemDelegate {
    id: tile
    required property string transactionId
    required property double cost
    required property int ioType
    required property var type
    required property var accountPartyName
    required property var bookName
    required property var dateText
    readonly property bool income: ioType === Enums.BankTransactionType.income
    readonly property color tint: income ? Theme.green : Theme.red

    objectName: "transaction-" + transactionId
    padding: 10

    contentItem: RowLayout {
        spacing: 10
        Rectangle {
            implicitWidth: 32
            implicitHeight: 32
            radius: 16
            color: Theme.withAlpha(tile.tint, 0.15)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: tile.income ? "↓" : "↑"
                font: Theme.mediumTitle
                color: tile.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "transactionTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: (tile.income ? "واریز" : "برداشت") + (tile.type !== undefined ? "(" + tile.type + ")" : "")
                elide: Text.ElideRight
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            Text {
                objectName: "transactionParty"
                textFormat: Text.PlainText
                visible: tile.accountPartyName !== undefined
                Layout.fillWidth: true
                text: (tile.income ? "دریافت از" : "پرداخت به") + " " + Format.isolated(tile.accountPartyName) + " ("
                      + Format.isolated(tile.bookName !== undefined ? tile.bookName : "") + ")"
                elide: Text.ElideRight
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
            Text {
                textFormat: Text.PlainText
                text: tile.dateText !== undefined ? tile.dateText : ""
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        Text {
            objectName: "transactionAmount"
            textFormat: Text.PlainText
            text: " " + Format.formatAmount(tile.cost) + " ریال"
            font: Theme.smallTitle
            color: tile.tint
        }
    }
}
