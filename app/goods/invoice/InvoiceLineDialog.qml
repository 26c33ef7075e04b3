import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The quantity and price of one commodity, a sheet at the bottom that a tap
// outside closes. "افزودن" asks the form controller: a refused line shows
// its message and keeps the typed text; an accepted one closes the sheet.
Popup {
    id: dialog
    objectName: "invoiceLineDialog"
    property InvoiceForm form
    property InvoiceFormController lineController
    property commodity commodity

    function openFor(chosen) {
        commodity = chosen
        quantity.text = ""
        price.text = form.startingPriceText(chosen)
        open()
    }

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    onOpened: quantity.forceActiveFocus()
    background: Rectangle { color: "white"; radius: 16 }

    Connections {
        target: dialog.lineController
        enabled: dialog.opened
        function onLineInvalid(message: string) { Ui.showTopMessage(message, Enums.MySnackbarType.error) }
        function onLineAccepted() { dialog.close() }
    }

    contentItem: ColumnLayout {
        spacing: 12
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            radius: 16
            color: Theme.seed
            Text {
                objectName: "lineDialogTitle"
                anchors.centerIn: parent
                text: dialog.commodity.name
                font: Theme.mediumTitle
                color: "white"
            }
        }
        SuffixField {
            id: quantity
            objectName: "lineQuantity"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: "مقدار"
            suffix: dialog.commodity.unit
            onTextEdited: text = dialog.form.groupedQuantityText(text)
        }
        SuffixField {
            id: price
            objectName: "linePrice"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: "قیمت به " + dialog.form.currencyWord
            suffix: dialog.form.currencyWord
            // Digits only, as the amount field takes them.
            onTextEdited: {
                const edit = Format.rewriteDigitsField(text, cursorPosition)
                if (edit.text !== text)
                    text = edit.text
                cursorPosition = edit.cursor
            }
        }
        FilledButton {
            objectName: "addLine"
            Layout.fillWidth: true
            Layout.margins: 16
            text: "افزودن"
            onClicked: dialog.lineController.submitLine(quantity.text, price.text, dialog.commodity,
                                                        dialog.form.currency)
        }
    }
}
