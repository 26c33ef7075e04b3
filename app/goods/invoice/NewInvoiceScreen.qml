import QtQuick
import QtQuick.Controls.Material
import Nilar

// Placeholder until the new-invoice screen is built.
Page {
    objectName: "NewInvoiceScreen"
    // The opener's controller: the invoice is stored through it.
    property TransactionsController controller
    property accountParty party
    // outcome: a sale; income: a purchase.
    property int direction: Enums.BookTransActionType.outcome
    // Sent with the stored entry just before the screen closes.
    signal transactionCreated(bookTransaction transaction)
}
