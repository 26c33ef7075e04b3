import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// Asked once, right after the party was created: what stood between the
// user and the party before. The amount is recorded as an ordinary entry
// "مانده از قبل" through the page's controller, which puts it in the store
// even when the sheet is closed before the reply.
BottomSheet {
    id: sheet
    objectName: "OpeningBalanceSheet"
    property TransactionsController controller
    property accountParty party

    dismissible: false
    bodyPadding: 14

    AmountForm {
        id: form
        controller: sheet.controller
        party: sheet.party
        description: "مانده از قبل"
        amountLength: 16
        notificationOffered: false
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        onCreated: {
            if (sheet.opened)
                sheet.close()
            Ui.showTopMessage("با موفقیت ثبت شد", Enums.MySnackbarType.success)
        }
    }
    // Each opening starts empty: a "0" that recorded nothing must not stay.
    onAboutToShow: form.typeAmount("", 0)
    onOpened: amountField.forceActiveFocus()

    // "0" records nothing; anything else goes as the given direction.
    function record(direction) {
        if (Format.toEnglishDigits(form.amountText.replace(/,/g, "")) === "0") {
            sheet.close()
            return
        }
        form.direction = direction
        form.submit()
    }

    IconImage {
        objectName: "openingCheck"
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/images/check-circle.svg"
        sourceSize.width: 48
        sourceSize.height: 48
        color: Theme.green
    }
    Text {
        objectName: "openingAddedLine"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Format.isolated(sheet.party.name) + " با موفقیت اضافه شد"
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
    Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        objectName: "openingBalanceLine"
        textFormat: Text.StyledText
        text: "مانده حساب <b>" + Ui.asMarkup(Format.isolated(sheet.party.name)) + " </b>از قبل:"
        font: Theme.mediumBody
        color: Theme.bodyColor
    }
    AmountEntryField {
        id: amountField
        objectName: "openingAmountField"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        form: form
    }
    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: form.busy
        running: visible
    }
    RowLayout {
        Layout.fillWidth: true
        visible: !form.busy
        spacing: 4
        FilledButton {
            objectName: "partyOwesButton"
            Layout.fillWidth: true
            text: "طلبکارم"
            fillColor: Theme.red
            onClicked: sheet.record(Enums.BookTransActionType.outcome)
        }
        FilledButton {
            objectName: "userOwesButton"
            Layout.fillWidth: true
            text: "بدهکارم"
            fillColor: Theme.green
            onClicked: sheet.record(Enums.BookTransActionType.income)
        }
    }
    LinkButton {
        objectName: "settledButton"
        Layout.alignment: Qt.AlignHCenter
        visible: !form.busy
        text: "حسابم تسویه هست"
        onClicked: sheet.close()
    }
}
