import QtQuick
import Nilar

// A thin rounded outline around its content; no fill, no shadow.
Rectangle {
    id: card
    default property alias content: inner.data
    property real innerPadding: 8

    implicitWidth: inner.childrenRect.width + 2 * innerPadding
    implicitHeight: inner.childrenRect.height + 2 * innerPadding
    color: "transparent"
    radius: 14
    border.width: 0.5
    border.color: Theme.divider

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.innerPadding
    }
}
