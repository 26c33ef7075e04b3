import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A new party's name and phone. The fields start empty at every opening;
// the contact button fills them from the device's contacts where the host
// has a picker, and says there is none where it has not. "ثبت" gives way to a spinner while the controller works.
BottomSheet {
    id: sheet
    objectName: "newPartySheet"
    required property PartiesController controller

    title: "طرف حساب جدید"
    onAboutToShow: {
        nameField.clear()
        phoneField.clear()
    }
    onOpened: nameField.forceActiveFocus()

    PartyContactPicker {
        id: contacts
        onChosen: (name, phone, replacePhone) => {
            nameField.text = name
            if (replacePhone)
                phoneField.text = phone
        }
        onInfoMessage: message => Ui.showTopMessage(message, Enums.MySnackbarType.info)
    }

    FormTextField {
        id: nameField
        objectName: "partyNameField"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        label: "نام طرف حساب"
        maximumLength: 33
        leftPadding: contactButton.width + 8
        ToolButton {
            id: contactButton
            objectName: "contactButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/assets/images/contacts.svg"
            icon.color: Theme.blue
            onClicked: contacts.pick()
        }
    }
    FormTextField {
        id: phoneField
        objectName: "partyPhoneField"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        label: "شماره تلفن"
        placeholderText: "شماره تلفن(اختیاری)"
        maximumLength: 11
        inputMethodHints: Qt.ImhDialableCharactersOnly
        // Digits show in Persian whatever the keyboard typed.
        onTextChanged: {
            const persian = Format.toPersianDigits(text)
            if (persian !== text)
                text = persian
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: submit.implicitHeight
        FilledButton {
            id: submit
            objectName: "createPartyButton"
            anchors.fill: parent
            visible: !sheet.controller.busy
            text: "ثبت"
            onClicked: sheet.controller.createParty(nameField.text, phoneField.text)
        }
        BusyIndicator {
            objectName: "createPartyBusy"
            anchors.centerIn: parent
            height: parent.height
            running: sheet.controller.busy
            visible: running
        }
    }
}
