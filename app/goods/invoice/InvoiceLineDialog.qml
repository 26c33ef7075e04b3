import QtQuick
import QtQuick.Layouts
import Nilar

// The quantity and price of one commodity, a sheet at the bottom that a tap
// outside closes. "افزودن" (or Enter) asks the form controller: a refused
// line shows its message and keeps the typed text; an accepted one closes
// the sheet.
BottomSheet {
    id: dialog
    objectName: "invoiceLineDialog"
    property InvoiceForm form
    property InvoiceFormController lineController
    property commodity commodity
    property bool focusQuantity: true

    function openFor(chosen) {
        commodity = chosen
        quantity.value = ""
        price.value = form.startingPriceText(chosen)
        open()
    }

    title: dialog.commodity.name
    headerColor: Theme.seed
    enterButton: addLine
    titleColor: Theme.appBarForeground
    onOpened: {
        if (focusQuantity)
            quantity.forceActiveFocus()
    }

    Connections {
        target: dialog.lineController
        enabled: dialog.opened
        function onLineInvalid(message: string) { Ui.showTopMessage(message, Enums.MySnackbarType.error) }
        function onLineAccepted() { dialog.close() }
    }

    NumberField {
        id: quantity
        objectName: "lineQuantity"
        labelBackground: dialog.sheetColor
        Layout.fillWidth: true
        label: "مقدار"
        suffix: dialog.commodity.unit
        keepsPoint: true
    }
    NumberField {
        id: price
        objectName: "linePrice"
        labelBackground: dialog.sheetColor
        Layout.fillWidth: true
        label: "قیمت به " + dialog.form.currencyWord
        suffix: dialog.form.currencyWord
    }
    FilledButton {
        id: addLine
        objectName: "addLine"
        Layout.fillWidth: true
        text: "افزودن"
        onClicked: dialog.lineController.submitLine(quantity.text, price.text, dialog.commodity,
                                                    dialog.form.currency)
    }
}
