import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One entry of a party's list: its kind (and the account it went through),
// its date, and its amount in the book's currency, green when received.
ItemDelegate {
    id: row
    required property bookTransaction entry
    required property string entryId
    required property double cost
    required property bool income

    objectName: "entry-" + entryId
    padding: 10

    contentItem: RowLayout {
        spacing: 10
        EntryDirectionIcon { income: row.income }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "entryTitle"
                    textFormat: Text.PlainText
                    text: EntryRows.kindTitle(row.entry)
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
                Text {
                    objectName: "entryBank"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: EntryRows.bankSuffix(row.entry)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.smallBody
                    color: Theme.surfaceTextVariant
                }
            }
            Text {
                textFormat: Text.PlainText
                text: row.entry.dateText !== undefined ? row.entry.dateText : ""
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        Text {
            objectName: "entryAmount"
            textFormat: Text.PlainText
            text: Format.formatBookAmount(SignedInUser.activeBookCurrencyKind, row.cost) + " "
                  + (SignedInUser.activeBookCurrencyKind === Enums.BookCurrency.toman ? "تومان" : "ریال")
            font: Theme.smallTitle
            color: row.income ? Theme.green : Theme.red
            opacity: 0.9
        }
    }
}
