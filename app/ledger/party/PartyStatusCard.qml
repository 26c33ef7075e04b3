import QtQuick
import QtQuick.Layouts
import Nilar

// The party's balance in the active book's currency and what it means for
// the user, coloured by the party's status.
Rectangle {
    id: card
    // An accountParty; untyped, so its qint64 sums read without a lint gap.
    property var party

    // By AccountPartyStatus: creditor, debtor, clear.
    readonly property var statusTexts: ["بدهکار هستید", "طلبکار هستید", "تسویه"]
    readonly property color statusColor: Theme.statusColor(party.status)

    implicitHeight: content.implicitHeight + 24
    radius: 12
    color: Theme.card
    border.width: 0.5
    border.color: Theme.divider

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: "وضعیت : "
            font: Theme.mediumBody
            color: Theme.labelText
        }
        Text {
            objectName: "partyBalance"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: Format.formatBookAmount(SignedInUser.activeBookCurrencyKind, card.party.balance) + " "
                  + SignedInUser.activeBookCurrency
            font: Theme.smallTitle
            color: card.statusColor
        }
        Text {
            objectName: "partyStatus"
            textFormat: Text.PlainText
            text: card.statusTexts[card.party.status]
            font: Theme.smallTitle
            color: card.statusColor
        }
    }
}
