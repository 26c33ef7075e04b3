import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The user's name, card number and card holder, prefilled at each opening.
// A failed save keeps the sheet open with what was typed.
BottomSheet {
    id: sheet
    objectName: "profileEditSheet"
    required property ProfileController controller
    readonly property alias form: form

    title: "ویرایش اطلاعات حساب کاربری"
    headerColor: Theme.seed
    titleColor: Theme.primaryText
    onAboutToShow: {
        form.prefill()
        nameField.text = form.name
        cardField.text = form.cardNumber
        holderField.text = form.cardHolder
    }
    onOpened: nameField.forceActiveFocus()

    ProfileEditForm {
        id: form
        controller: sheet.controller
        onSaved: {
            Ui.showTopMessage("با موفقیت ویرایش شد", Enums.MySnackbarType.success)
            sheet.close()
        }
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
    }

    FormTextField {
        id: nameField
        objectName: "profileNameField"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        Layout.topMargin: 8
        label: "نام و نام خانوادگی"
        maximumLength: 33
        onTextEdited: form.name = text
    }
    FormTextField {
        id: cardField
        objectName: "profileCardField"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        Layout.topMargin: 12
        label: "شماره کارت بانکی"
        placeholderText: "شماره کارت بانکی(اختیاری)"
        maximumLength: 16
        inputMethodHints: Qt.ImhDialableCharactersOnly
        // Shows what the form made of the change: Persian digits, no ".".
        onTextEdited: {
            form.cardNumber = text
            if (text !== form.cardNumber)
                text = form.cardNumber
        }
    }
    FormTextField {
        id: holderField
        objectName: "profileCardHolderField"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        Layout.topMargin: 12
        label: "نام صاحب حساب"
        placeholderText: "نام صاحب حساب (اختیاری)"
        maximumLength: 33
        onTextEdited: form.cardHolder = text
    }
    Item {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 16
        Layout.preferredHeight: save.implicitHeight
        FilledButton {
            id: save
            objectName: "saveProfileButton"
            anchors.fill: parent
            visible: !sheet.controller.busy
            fillColor: Theme.saveBlue
            text: "ثبت"
            onClicked: form.submit()
        }
        BusyIndicator {
            objectName: "saveProfileBusy"
            anchors.centerIn: parent
            height: parent.height
            running: sheet.controller.busy
            visible: running
        }
    }
}
