import QtQuick
import Nilar

// A thin rounded outline around its content; no fill, no shadow.
Rectangle {
    id: card
    default property alias content: inner.data
    property real innerPadding: 8

    // Sized by what its content asks for, never by what the content was
    // given: a column or list that fills the card would hand the card's own
    // size back as its wish, and a layout that holds the card, seeing that
    // wish move while it lays out, keeps the places it gave before (a text
    // above the card that wrapped to a second line stays covered by it).
    implicitWidth: largest(inner.children, "implicitWidth") + 2 * innerPadding
    implicitHeight: largest(inner.children, "implicitHeight") + 2 * innerPadding
    color: "transparent"
    radius: 14
    border.width: 0.5
    border.color: Theme.divider

    function largest(items, side: string): real {
        let most = 0
        for (let i = 0; i < items.length; ++i)
            most = Math.max(most, items[i][side])
        return most
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.innerPadding
    }
}
