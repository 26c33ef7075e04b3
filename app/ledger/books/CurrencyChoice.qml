import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// "واحد پول : " with a radio for each currency; a tap on a radio or its word
// chooses it.
RowLayout {
    id: row
    property int currency: Enums.BookCurrency.toman

    spacing: 0

    Label {
        textFormat: Text.PlainText
        text: "واحد پول : "
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
    Repeater {
        model: [
            { currency: Enums.BookCurrency.toman, text: "تومان", name: "toman" },
            { currency: Enums.BookCurrency.rial, text: "ریال", name: "rial" }
        ]
        delegate: RadioButton {
            id: choice
            required property var modelData
            objectName: "currency_" + choice.modelData.name
            Material.accent: Theme.systemBlue
            text: choice.modelData.text
            font: Theme.mediumBody
            // Follows `currency` only: a tap sets the currency, not the radio.
            checkable: false
            checked: row.currency === choice.modelData.currency
            onClicked: row.currency = choice.modelData.currency
        }
    }
    Item { Layout.fillWidth: true }
}
