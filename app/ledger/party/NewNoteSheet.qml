import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A new note of the party: its text, and its date and time (now, when the
// sheet opens). It closes itself once its note is saved, and only then:
// the page under it stays.
BottomSheet {
    id: sheet
    objectName: "newNoteSheet"
    required property PartyDetailController controller
    required property string partyId
    property date noteDate: new Date()

    title: "یادداشت جدید"
    headerColor: Theme.peach
    titleFont: Theme.smallTitle
    bodyPadding: 12

    onAboutToShow: {
        noteDate = new Date()
        field.text = ""
    }
    onOpened: field.focusField()

    DescriptionArea {
        id: field
        Layout.fillWidth: true
        label: "متن یادداشت"
        hint: "متن یادداشت"
        fieldName: "noteField"
        doneKey: true
    }
    DateTimeRows {
        Layout.fillWidth: true
        formDate: sheet.noteDate
        onFormDatePicked: value => sheet.noteDate = value
    }
    FilledButton {
        objectName: "noteSave"
        Layout.fillWidth: true
        visible: !sheet.controller.noteBusy
        text: "ثبت"
        onClicked: sheet.controller.createNote(field.text, sheet.noteDate, sheet.partyId)
    }
    BusyIndicator {
        objectName: "noteSaving"
        Layout.alignment: Qt.AlignHCenter
        visible: sheet.controller.noteBusy
        running: visible
    }
    Connections {
        target: sheet.controller
        enabled: sheet.opened
        function onNoteCreated() {
            sheet.close()
        }
    }
}
