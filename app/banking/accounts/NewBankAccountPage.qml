import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A new bank account: its name, opening balance (Rial) and description. Its
// own controller puts the new account in the store; the page closes on
// success.
Page {
    id: screen
    objectName: "NewBankAccountPage"
    readonly property BankController controller: BankController {
        onAccountCreated: {
            Ui.showTopMessage("حساب جدید با موفقیت ثبت شد", Enums.MySnackbarType.success)
            Routes.close(screen)
        }
        onFailed: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
    }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: "حساب جدید"
        onBack: Routes.close(screen)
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
            spacing: 16

            FormTextField {
                id: nameField
                objectName: "accountName"
                Layout.fillWidth: true
                label: "نام حساب"
                placeholderText: "مثلا: بانک ملت، دخل روزانه، تنخواه..."
                maximumLength: 33
                Component.onCompleted: forceActiveFocus()
            }
            NumberField {
                id: balanceField
                objectName: "accountBalance"
                Layout.fillWidth: true
                label: "موجودی"
                suffix: "ریال"
                suffixFont: Theme.mediumBody
            }
            FormTextField {
                id: descriptionField
                objectName: "accountDescription"
                Layout.fillWidth: true
                label: "توضیحات"
                placeholderText: "توضیحات(اختیاری)"
                maximumLength: 36
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: saveButton.implicitHeight
                BusyIndicator {
                    objectName: "savingIndicator"
                    anchors.centerIn: parent
                    visible: screen.controller.busy
                    running: visible
                }
                FilledButton {
                    id: saveButton
                    objectName: "saveButton"
                    anchors.fill: parent
                    visible: !screen.controller.busy
                    text: "ثبت"
                    onClicked: screen.controller.createAccount(nameField.text, balanceField.text, descriptionField.text)
                }
            }
        }
    }
}
