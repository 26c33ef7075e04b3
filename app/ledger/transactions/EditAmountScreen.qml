import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Changes the amount, bank, description, date, time or photo of one money
// entry through the opener's controller. The party and direction stay; on
// success the screen hands the stored entry back and closes.
Page {
    id: screen
    objectName: "EditAmountScreen"
    property TransactionsController controller
    property bookTransaction transaction
    property accountParty party
    signal transactionEdited(bookTransaction transaction)

    readonly property AmountEditForm form: editForm
    readonly property bool outcome: !!transaction && transaction.ioType === Enums.BookTransActionType.outcome

    AmountEditForm {
        id: editForm
        controller: screen.controller
        transaction: screen.transaction
        party: screen.party
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        onEdited: entry => {
            screen.transactionEdited(entry)
            Routes.close(screen)
            Ui.showTopMessage("با موفقیت ویرایش شد", Enums.MySnackbarType.success)
        }
    }
    Component.onCompleted: controller.loadBanks()

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: editForm.title
        onBack: Routes.close(screen)
    }

    footer: Item {
        implicitHeight: saveButton.implicitHeight + 24
        BusyIndicator {
            objectName: "savingIndicator"
            anchors.centerIn: parent
            visible: editForm.busy
            running: visible
        }
        FilledButton {
            id: saveButton
            objectName: "saveButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 14
            visible: !editForm.busy
            text: "ویرایش مبلغ"
            fillColor: screen.outcome ? Theme.red : Theme.green
            onClicked: editForm.submit()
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

            FormTextField {
                id: amountField
                objectName: "amountField"
                Layout.fillWidth: true
                label: "مبلغ"
                text: editForm.amountText
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                leftPadding: currencyText.implicitWidth + 2 * Theme.fieldPadding
                rightPadding: leftPadding
                onTextEdited: amountField.cursorPosition = editForm.typeAmount(amountField.text, amountField.cursorPosition)
                Text {
                    id: currencyText
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.fieldPadding
                    anchors.verticalCenter: parent.verticalCenter
                    text: SignedInUser.activeBookCurrency
                    font: Theme.mediumBody
                    color: Theme.surfaceTextVariant
                }
            }
            Text {
                objectName: "balanceLine"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font: Theme.mediumBody
                color: editForm.balanceColor
                text: editForm.balanceText
            }
            ColumnLayout {
                objectName: "bankChoice"
                Layout.fillWidth: true
                visible: bankMenu.count > 0
                Text {
                    textFormat: Text.PlainText
                    text: screen.outcome ? "برداشت از حساب : " : "واریز به حساب : "
                    font: Theme.smallTitle
                    color: Theme.titleColor
                }
                MenuBox {
                    id: bankMenu
                    objectName: "bankMenu"
                    Layout.fillWidth: true
                    model: screen.controller.banks
                    textRole: "name"
                    valueRole: "accountId"
                    onCountChanged: currentIndex = indexOfValue(editForm.bankId)
                    onActivated: editForm.bankId = currentValue
                }
            }
            DescriptionArea {
                Layout.fillWidth: true
                text: editForm.description
                onTextChanged: editForm.description = text
            }
            EntryDetailsCard {
                objectName: "entryDetailsCard"
                Layout.fillWidth: true
                formDate: editForm.date
                notificationShown: false
                storedImageId: screen.transaction.imageId !== undefined ? screen.transaction.imageId : ""
                storedImageType: screen.transaction.imageType !== undefined ? screen.transaction.imageType : ""
                onFormDatePicked: value => editForm.date = value
                onImagePicked: file => editForm.choosePhoto(file)
            }
        }
    }
}
