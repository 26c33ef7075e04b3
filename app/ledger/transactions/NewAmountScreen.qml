import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Records one money entry with a party in the active book, through the
// opener's controller; on success it hands the stored entry back and closes.
Page {
    id: screen
    objectName: "NewAmountScreen"
    // The opener's controller: the screen sends its events through it.
    property TransactionsController controller
    property accountParty party
    property int direction: Enums.BookTransActionType.income
    // Whole Rial, or undefined.
    property var prefilledAmount
    property string prefilledDescription
    // Sent with the stored entry just before the screen closes.
    signal transactionCreated(bookTransaction transaction)

    readonly property AmountForm form: amountForm

    AmountForm {
        id: amountForm
        controller: screen.controller
        party: screen.party
        direction: screen.direction
        prefilledAmount: screen.prefilledAmount
        prefilledDescription: screen.prefilledDescription
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        onCreated: entry => {
            screen.transactionCreated(entry)
            Routes.close(screen)
            Ui.showTopMessage("با موفقیت ثبت شد", Enums.MySnackbarType.success)
        }
    }

    background: Rectangle { color: Theme.pageBackground }

    header: AppBar {
        title: amountForm.title
        onBack: Routes.close(screen)
    }

    // The checks the form asks of the controller; they answer at once.
    Connections {
        target: screen.controller
        function onSmsAllowed() {
            amountForm.sendSms = !amountForm.sendSms
        }
        function onSmsNotAllowed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.info)
        }
        function onNoBankAccount() {
            Ui.showTopMessage("حسابی ثبت نشده، ابتدا حساب خود را از منو برنامه در قسمت بانک وارد کنید",
                              Enums.MySnackbarType.info)
        }
        function onUseBankChosen(useBank: bool) {
            amountForm.useBank = useBank
        }
    }

    // Stays in sight below the form, whatever its length.
    footer: Item {
        implicitHeight: saveButton.implicitHeight + 24
        BusyIndicator {
            objectName: "savingIndicator"
            anchors.centerIn: parent
            visible: amountForm.busy
            running: visible
        }
        FilledButton {
            id: saveButton
            objectName: "saveButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 14
            visible: !amountForm.busy
            text: "ثبت مبلغ"
            onClicked: amountForm.submit()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: fields.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: fields
            x: 14
            y: 16
            width: flick.width - 28
            spacing: 14

            AmountEntryField {
                Layout.fillWidth: true
                form: amountForm
            }
            Text {
                objectName: "balanceLine"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font: Theme.mediumBody
                color: AmountField.balanceColor(screen.party)
                text: AmountField.balanceLine(screen.party, SignedInUser.activeBookCurrencyKind,
                                              SignedInUser.activeBookCurrency)
            }
            EntryBankChoice {
                Layout.fillWidth: true
                direction: screen.direction
                useBank: amountForm.useBank
                onToggleRequested: wanted => screen.controller.toggleUseBank(wanted)
                onBankChosen: id => amountForm.bankId = id
                onTransferTypeChosen: type => amountForm.transferType = type
            }
            DescriptionArea {
                Layout.fillWidth: true
                maximumLines: 3
                maximumLength: amountForm.descriptionLimit
                text: amountForm.description
                onTextChanged: amountForm.description = text
            }
            EntryDetailsCard {
                Layout.fillWidth: true
                formDate: amountForm.date
                sendNotificationSms: amountForm.sendSms
                onFormDatePicked: value => amountForm.date = value
                onImagePicked: file => amountForm.photo = file
                onNotificationTapped: screen.controller.checkNotificationSms(screen.party.phoneNumber)
            }
        }
    }
}
