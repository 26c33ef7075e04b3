import QtQuick
import QtQuick.Controls.Material
import Nilar

// Placeholder until the new-amount screen is built.
Page {
    objectName: "NewAmountScreen"
    // The opener's controller: the screen sends its events through it.
    property TransactionsController controller
    property accountParty party
    property int direction: Enums.BookTransActionType.income
    // Whole Rial, or undefined.
    property var prefilledAmount
    property string prefilledDescription
    // Sent with the stored entry just before the screen closes.
    signal transactionCreated(bookTransaction transaction)
}
