import QtQuick
import QtQuick.Controls.Material
import Nilar

// Placeholder until the party page is built.
Page {
    objectName: "PartyDetailScreen"
    property accountParty party
    // True only right after the party was created.
    property bool askOpeningBalance: false
    // Sent before the page closes when the user deleted the party.
    signal partyDeleted(accountParty party)
}
