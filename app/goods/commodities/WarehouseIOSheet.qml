import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Stock in or out of one commodity: quantity, unit price and a note. A
// success closes the sheet; a refusal keeps it open with its texts.
BottomSheet {
    id: sheet
    objectName: "warehouseIOSheet"
    property alias controller: form.controller
    property alias commodity: form.commodity

    function openFor(direction: int) {
        form.direction = direction
        form.clear()
        quantity.value = ""
        price.value = ""
        note.text = ""
        open()
    }

    readonly property bool income: form.direction === Enums.WarehouseIOType.income
    title: (income ? "ورود" : "خروج") + "  " + Format.isolated(form.commodity.name)
    headerColor: income ? Theme.green : Theme.red
    titleColor: Theme.appBarForeground
    onOpened: quantity.forceActiveFocus()

    WarehouseIOForm {
        id: form
        onAdded: {
            Ui.showTopMessage("با موفقیت ثبت شد", Enums.MySnackbarType.success)
            sheet.close()
        }
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        NumberField {
            id: quantity
            objectName: "ioQuantity"
            labelBackground: sheet.sheetColor
            Layout.fillWidth: true
            label: "مقدار"
            suffix: form.commodity.unit
            lengthLimit: 11
            keepsPoint: true
            onTextChanged: form.quantityText = text
        }
        NumberField {
            id: price
            objectName: "ioPrice"
            labelBackground: sheet.sheetColor
            Layout.fillWidth: true
            label: "قیمت"
            suffix: "تومان"
            onTextChanged: form.priceText = text
        }
        DescriptionArea {
            id: note
            fieldName: "ioDescription"
            Layout.fillWidth: true
            onTextChanged: form.description = text
        }
        BusyIndicator {
            objectName: "ioBusy"
            Layout.alignment: Qt.AlignHCenter
            visible: form.busy
            running: form.busy
        }
        Button {
            objectName: "ioSubmit"
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            visible: !form.busy
            text: "ثبت"
            font: Theme.buttonFont
            Material.foreground: Theme.buttonForeground
            background: Rectangle { radius: 12; color: Theme.actionBlue }
            onClicked: form.submit()
        }
    }
}
