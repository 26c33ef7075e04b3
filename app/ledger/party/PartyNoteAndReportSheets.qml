import QtQuick
import Nilar

// The party page's note sheets and its statement's period sheet, and what
// becomes of a statement once written: the period sheet closes and the file
// is offered under the party's name.
Item {
    id: sheets
    required property PartyDetailController controller
    required property BookTransactionListModel entries
    required property accountParty party

    readonly property alias newNote: newNote
    readonly property alias noteDetail: noteDetail
    readonly property alias reportRange: reportRange

    function openNote(note) {
        noteDetail.note = note
        noteDetail.open()
    }
    function openReport(oldest, newest) {
        reportRange.openOn(oldest, newest)
    }

    NewNoteSheet { id: newNote; controller: sheets.controller; partyId: sheets.party.id }
    NoteDetailSheet { id: noteDetail; controller: sheets.controller }
    ReportRangeSheet {
        id: reportRange
        partyName: sheets.party.name
        building: sheets.controller.busy
        onConfirmed: (from, to) => sheets.controller.buildPartyReport(sheets.entries, sheets.party, from, to)
    }
    DocumentActions { id: documents }
    Connections {
        target: sheets.controller
        function onReportReady(file: string) {
            reportRange.close()
            documents.saveInvoicePdfAs(file, sheets.party.name)
        }
    }
}
