import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One entry of the book's amounts list: its party, its date and its amount
// in the book's currency, green when received.
ItemDelegate {
    id: row
    required property bookTransaction entry
    required property string entryId
    required property double cost
    required property bool income

    objectName: "amount-" + entryId
    padding: 10

    contentItem: RowLayout {
        spacing: 10
        EntryDirectionIcon { income: row.income }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "amountParty"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: Format.isolated(EntryRows.partyOf(row.entry).name)
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            Text {
                textFormat: Text.PlainText
                text: row.entry.dateText !== undefined ? row.entry.dateText : ""
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        Text {
            objectName: "amountCost"
            textFormat: Text.PlainText
            text: Format.formatBookAmount(SignedInUser.activeBookCurrencyKind, row.cost) + " "
                  + (SignedInUser.activeBookCurrencyKind === Enums.BookCurrency.toman ? "تومان" : "ریال")
            font: Theme.smallTitle
            color: row.income ? Theme.green : Theme.red
        }
    }
}
