import QtQuick
import Nilar

// Changes a stored invoice: its lines, description, date, time and photo,
// stored with "ثبت تغییرات" through the opener's controller; then the
// success dialog and the share sheet as after a new invoice. The party and
// direction stay. Closes with the changed entry, or with nothing before
// storing.
InvoicePage {
    id: screen
    objectName: "InvoiceEditScreen"
    property bookTransaction transaction
    // Sent with the changed entry just before the screen closes.
    signal transactionEdited(bookTransaction transaction)

    newInvoice: false
    storeText: "ثبت تغییرات"
    form: InvoiceEditForm {
        controller: screen.controller
        party: screen.party
        transaction: screen.transaction
    }
    onFinished: entry => screen.transactionEdited(entry)
}
