import QtQuick
import QtQuick.Controls.Material

// Placeholder until the parties page is built.
Page {
    objectName: "PartiesPage"
    // Set right after a new book: the page opens the new-party sheet at once.
    property bool openNewPartySheet: false
}
