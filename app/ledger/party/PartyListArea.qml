import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The party's entries (or its notes, on the notes segment) in an outlined
// card: a spinner while loading, the failure of a load in red, or the list
// with its empty text.
OutlinedCard {
    id: area
    required property PartyPageEntries entries
    required property BookTransactionListModel entryModel
    required property AccountPartyNoteListModel noteModel
    property bool showNotes: false
    signal entryTapped(bookTransaction entry)
    signal noteTapped(accountPartyNote note)

    innerPadding: 0
    // Sized by the page's layout, not by the lists inside.
    implicitWidth: 0
    implicitHeight: 0

    BusyIndicator {
        objectName: "entriesSpinner"
        anchors.centerIn: parent
        visible: !area.showNotes && area.entries.mode === PartyPageEntries.ListMode.loading
        running: visible
    }
    Text {
        objectName: "entriesLoadFailed"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: !area.showNotes && area.entries.mode === PartyPageEntries.ListMode.loadFailed
        text: "خطا در دریافت لیست تراکنش ها"
        font: Theme.mediumBody
        color: Theme.red
    }
    ListView {
        id: entryList
        objectName: "entryList"
        anchors.fill: parent
        clip: true
        visible: !area.showNotes && area.entries.mode === PartyPageEntries.ListMode.entries
        model: area.entryModel
        delegate: TransactionListItem {
            required property int index
            width: ListView.view.width
            onClicked: area.entryTapped(entry)
            ListDivider { visible: index > 0 }
        }
    }
    Column {
        anchors.centerIn: parent
        visible: entryList.visible && entryList.count === 0
        spacing: 8
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: area.entries.emptyPicture
            source: "qrc:/assets/images/searching.svg"
            sourceSize.height: 150
        }
        Text {
            objectName: "entriesEmpty"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: area.entries.emptyText
            font: Theme.mediumBody
            color: Theme.surfaceTextVariant
        }
    }
    ListView {
        objectName: "noteList"
        anchors.fill: parent
        clip: true
        visible: area.showNotes
        model: area.noteModel
        delegate: PartyNoteRow {
            required property int index
            width: ListView.view.width
            onClicked: area.noteTapped(note)
            ListDivider { visible: index > 0 }
        }
    }
}
