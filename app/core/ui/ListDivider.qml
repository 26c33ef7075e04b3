import QtQuick
import Nilar

// The thin line between two rows of a list, inset 8 points on both sides;
// a row places it at its top.
Rectangle {
    anchors.top: parent ? parent.top : undefined
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: 8
    anchors.rightMargin: 8
    height: 1
    color: Theme.divider
}
