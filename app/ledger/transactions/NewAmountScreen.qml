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

    // The form, as the controller's states leave it.
    property date formDate: new Date()
    property string imageFile
    property bool useBank: false
    property string bankId
    property string transferType
    property bool sendNotificationSms: false
    // A prefilled amount that is no whole number of Toman stays in Rial.
    readonly property bool amountInRial: AmountField.startsInRial(prefilledAmount,
                                                                   SignedInUser.activeBookCurrencyKind)

    background: Rectangle { color: Theme.pageBackground }

    header: AppBar {
        title: screen.controller ? screen.controller.transferTitle(screen.direction, screen.party.name) : ""
        onBack: Routes.close(screen)
    }

    Connections {
        target: screen.controller
        function onInputRefused(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onFailed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onTransactionCreated(entry: bookTransaction) {
            screen.transactionCreated(entry)
            Routes.close(screen)
            Ui.showTopMessage("با موفقیت ثبت شد", Enums.MySnackbarType.success)
        }
        function onSmsAllowed() {
            screen.sendNotificationSms = !screen.sendNotificationSms
        }
        function onSmsNotAllowed(message: string) {
            Ui.showTopMessage(message, Enums.MySnackbarType.info)
        }
        function onNoBankAccount() {
            Ui.showTopMessage("حسابی ثبت نشده، ابتدا حساب خود را از منو برنامه در قسمت بانک وارد کنید",
                              Enums.MySnackbarType.info)
        }
        function onUseBankChosen(useBank: bool) {
            screen.useBank = useBank
            if (!useBank) {
                screen.bankId = ""
                screen.transferType = ""
            }
        }
    }

    function save() {
        screen.controller.createAmountEntry(amountField.text, screen.party.id, screen.direction,
                                            screen.bankId, screen.transferType, descriptionField.text,
                                            screen.formDate, screen.imageFile,
                                            screen.sendNotificationSms, screen.amountInRial)
    }

    // Stays in sight below the form, whatever its length.
    footer: Item {
        implicitHeight: saveButton.implicitHeight + 24
        BusyIndicator {
            objectName: "savingIndicator"
            anchors.centerIn: parent
            visible: screen.controller.busy
            running: visible
        }
        FilledButton {
            id: saveButton
            objectName: "saveButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 14
            visible: !screen.controller.busy
            text: "ثبت مبلغ"
            onClicked: screen.save()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: form.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: form
            x: 14
            y: 16
            width: flick.width - 28
            spacing: 14

            AmountEntryField {
                id: amountField
                Layout.fillWidth: true
                prefilledAmount: screen.prefilledAmount
                inRial: screen.amountInRial
            }
            Text {
                objectName: "balanceLine"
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
                useBank: screen.useBank
                onToggleRequested: wanted => screen.controller.toggleUseBank(wanted)
                onBankChosen: id => screen.bankId = id
                onTransferTypeChosen: type => screen.transferType = type
            }
            DescriptionArea {
                id: descriptionField
                Layout.fillWidth: true
                Component.onCompleted: text = screen.prefilledDescription
            }
            EntryDetailsCard {
                Layout.fillWidth: true
                formDate: screen.formDate
                sendNotificationSms: screen.sendNotificationSms
                onFormDatePicked: value => screen.formDate = value
                onImagePicked: file => screen.imageFile = file
                onNotificationTapped: screen.controller.checkNotificationSms(screen.party.phoneNumber)
            }
        }
    }
}
