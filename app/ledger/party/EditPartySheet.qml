import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The party's name and phone, changed through the page's party controller.
// The page closes the sheet when the change is stored; a refused input
// leaves it open with the page's error message.
BottomSheet {
    id: sheet
    objectName: "EditPartySheet"
    property PartyDetailController controller
    property accountParty party

    title: "ویرایش طرف حساب"
    headerColor: Theme.seed
    titleColor: "white"
    bodyPadding: 14

    onAboutToShow: {
        nameField.text = party.name
        phoneField.text = Format.toPersianDigits(party.phoneNumber)
        nameField.forceActiveFocus()
    }

    FormTextField {
        id: nameField
        objectName: "partyNameField"
        labelBackground: sheet.sheetColor
        Layout.fillWidth: true
        label: "نام طرف حساب"
        maximumLength: 33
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
        onTextEdited: {
            const at = cursorPosition
            text = Format.toPersianDigits(text)
            cursorPosition = at
        }
    }
    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: sheet.controller.busy
        running: visible
    }
    FilledButton {
        objectName: "editPartyButton"
        Layout.fillWidth: true
        visible: !sheet.controller.busy
        text: "ویرایش"
        fillColor: Theme.actionBlue
        onClicked: sheet.controller.editParty(sheet.party.id, nameField.text, phoneField.text)
    }
}
