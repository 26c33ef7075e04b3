import QtQuick
import Nilar

// Issues a sales or purchase invoice to one party: commodity lines with
// their total, the party's balance, description, date, time, photo and the
// SMS choice, stored once with "ثبت فاکتور"; then the success dialog and the
// share sheet. Closes with the stored entry, or with nothing before storing.
InvoicePage {
    id: screen
    objectName: "NewInvoiceScreen"
    // outcome: a sale; income: a purchase.
    property int direction: Enums.BookTransActionType.outcome
    // Sent with the stored entry just before the screen closes.
    signal transactionCreated(bookTransaction transaction)

    storeText: "ثبت فاکتور"
    form: InvoiceForm {
        controller: screen.controller
        party: screen.party
        direction: screen.direction
    }
    onFinished: entry => screen.transactionCreated(entry)
}
