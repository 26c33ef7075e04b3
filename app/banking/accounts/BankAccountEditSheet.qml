import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The name and description of an account, through the account page's
// controller. An unchanged save closes the sheet without a call.
BottomSheet {
    id: sheet
    objectName: "bankAccountEditSheet"
    required property BankController controller
    property bankAccount account

    title: "ویرایش (" + Format.isolated(account.name) + ")"
    headerColor: Theme.seed
    titleColor: Theme.primaryText

    onAboutToShow: {
        nameField.text = account.name
        descriptionField.text = account.description
        nameField.forceActiveFocus()
    }

    Connections {
        target: sheet.controller
        enabled: sheet.opened
        function onAccountUnchanged() { sheet.close() }
        function onAccountEdited() {
            sheet.close()
            Ui.showTopMessage("با موفقیت ثبت شد", Enums.MySnackbarType.success)
        }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 16
        FormTextField {
            id: nameField
            objectName: "editName"
            labelBackground: sheet.sheetColor
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: "نام"
            maximumLength: 33
        }
        FormTextField {
            id: descriptionField
            objectName: "editDescription"
            labelBackground: sheet.sheetColor
            Layout.fillWidth: true
            label: "توضیحات"
            placeholderText: "توضیحات (اختیاری)"
            maximumLength: 66
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: saveButton.implicitHeight
            BusyIndicator {
                anchors.centerIn: parent
                visible: sheet.controller.busy
                running: visible
            }
            FilledButton {
                id: saveButton
                objectName: "saveEdit"
                anchors.fill: parent
                visible: !sheet.controller.busy
                text: "ذخیره تغییرات"
                onClicked: sheet.controller.editAccount(nameField.text, sheet.account, descriptionField.text)
            }
        }
    }
}
