import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The stored invoice's document options, a sheet at the bottom that only its
// buttons close. Each share writes the document again with the options
// ticked; "بازگشت" leads on with the stored entry.
BottomSheet {
    id: sheet
    objectName: "invoiceShareSheet"
    property InvoiceForm form
    property InvoiceFormController lineController
    property bookTransaction entry
    property bool includeBalance: false
    property bool includeCard: false
    signal done(bookTransaction entry)

    function show(stored) {
        entry = stored
        includeBalance = false
        includeCard = false
        note.text = form.shareNote
        open()
    }

    title: sheet.form.shareTitle
    headerColor: sheet.form.shareColor
    titleColor: Theme.appBarForeground
    dismissible: false
    bodyPadding: 8

    Connections {
        target: sheet.lineController
        enabled: sheet.opened
        function onCardNumberAvailable() { sheet.includeCard = !sheet.includeCard }
        function onCardNumberMissing() {
            Ui.showTopMessage("ابتدا از قسمت ویرایش پروفایل، شماره کارت خود را وارد کنید",
                              Enums.MySnackbarType.info)
        }
    }

    PlainCheckBox {
        objectName: "includeBalance"
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        checkable: false
        checked: sheet.includeBalance
        text: "درج مانده کل " + Format.isolated(sheet.form.party.name) + " در فاکتور"
        font: Theme.mediumBody
        onClicked: sheet.includeBalance = !sheet.includeBalance
    }
    CheckBox {
        objectName: "includeCard"
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        checkable: false
        checked: sheet.includeCard
        text: "درج شماره کارت در فاکتور"
        font: Theme.mediumBody
        onClicked: sheet.lineController.requestCardNumberCheck()
    }
    FormTextField {
        id: note
        objectName: "invoiceNote"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        label: "متن زیر فاکتور"
        placeholderText: "متن زیر فاکتور(اختیاری)"
        maximumLength: 33
    }
    FilledButton {
        objectName: "shareInvoice"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        text: "اشتراک گذاری فاکتور"
        enabled: !sheet.form.sharing
        onClicked: sheet.form.share(sheet.includeCard, sheet.includeBalance, note.text)
    }
    Button {
        objectName: "shareBack"
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 12
        flat: true
        text: "بازگشت"
        font: Theme.textButtonFont
        onClicked: {
            sheet.close()
            sheet.done(sheet.entry)
        }
    }
}
