import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The top of an invoice page: the running total, the party's balance before
// this invoice, and the row that adds a commodity.
ColumnLayout {
    id: summary
    property InvoiceForm form
    signal addCommodity()

    spacing: 10

    OutlinedCard {
        Layout.fillWidth: true
        innerPadding: 14
        RowLayout {
            width: parent.width
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: "جمع فاکتور:"
                font: Theme.mediumTitle
                color: Theme.titleColor
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "invoiceTotal"
                textFormat: Text.PlainText
                text: summary.form.totalText
                font: Theme.largeTitle
                color: Theme.titleColor
            }
            Text {
                textFormat: Text.PlainText
                text: summary.form.currencyWord
                font: Theme.mediumBody
                color: Theme.bodyColor
            }
        }
    }
    Text {
        objectName: "partyBalance"
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        textFormat: Text.StyledText
        text: "مانده حساب تا این مبلغ : <font color=\"" + summary.form.balanceColor + "\">"
              + summary.form.balanceText + "</font>"
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Theme.divider
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            textFormat: Text.PlainText
            text: "اقلام : "
            font: Theme.smallTitle
            color: Theme.titleColor
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "addCommodity"
            text: "افزودن کالا"
            font: Theme.textButtonFont
            flat: true
            Material.foreground: Theme.primary
            onClicked: summary.addCommodity()
        }
    }
}
