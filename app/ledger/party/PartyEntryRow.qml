import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One entry of the party's list: what kind it is, its description and date,
// and its amount in the active book's currency, green when received.
ItemDelegate {
    id: row
    required property var entry
    required property string entryId
    required property double cost
    required property string description
    required property bool income
    required property bool invoice

    readonly property var kinds: [["دریافتی", "پرداختی"], ["فاکتور خرید", "فاکتور فروش"]]
    objectName: "entry-" + entryId
    padding: 10

    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: row.kinds[row.invoice ? 1 : 0][row.income ? 0 : 1]
                      + (row.description.length > 0 ? " - " + row.description : "")
                Layout.fillWidth: true
                elide: Text.ElideRight
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
            Text {
                text: row.entry.dateText !== undefined ? row.entry.dateText + "  " + row.entry.timeText : ""
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        Text {
            objectName: "entryAmount"
            text: Format.formatBookAmount(SignedInUser.activeBookCurrencyKind, row.cost)
            font: Theme.smallTitle
            color: row.income ? Theme.green : Theme.red
        }
    }
}
