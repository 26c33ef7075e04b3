import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nilar

// One wheel of a picker sheet. It shows `texts` on `selectedIndex` and
// reports each index the user turns it to (by a swipe, the keys, the mouse
// wheel or a click on an item in sight) through `turned`; the owner's
// C++ wheels decide what is selected and hand it back.
Tumbler {
    id: wheel
    property var texts: []
    property int selectedIndex: 0
    signal turned(int index)

    // While the list or the selection is set from outside, its moves are
    // not the user's.
    property bool following: false
    property bool laidOut: false
    // A non-wrapping wheel keeps its scroll position when its index is set
    // before it is laid out, and would show another item than the current
    // one until the first drag: it is also scrolled to the item.
    function follow() {
        following = true
        if (currentIndex !== selectedIndex)
            currentIndex = selectedIndex
        if (laidOut && height > 0 && count > 0)
            positionViewAtIndex(selectedIndex, Tumbler.Center)
        following = false
    }

    model: texts
    visibleItemCount: 5
    wrap: false
    Component.onCompleted: {
        laidOut = true
        follow()
    }
    // A new list may move the view by itself: those moves are not the
    // user's, and the selection is shown again once it has settled.
    onTextsChanged: {
        following = true
        settleLater.restart()
    }
    // Runs once the current binding updates are over, as a deferred call would.
    Timer {
        id: settleLater
        interval: 0
        onTriggered: wheel.settle()
    }
    function settle() {
        following = false
        follow()
    }
    onSelectedIndexChanged: follow()
    onHeightChanged: settleLater.restart()
    onCurrentIndexChanged: {
        if (!following && count === texts.length && currentIndex >= 0)
            turned(currentIndex)
    }

    // A mouse wheel turns it one item per notch (a touchpad once its
    // movement adds up to a notch); upward turns towards the first item.
    MouseArea {
        anchors.fill: parent
        // Over the wheel's list, which would take the turn as a scroll.
        z: 1
        acceptedButtons: Qt.NoButton
        property real pending: 0
        onWheel: event => {
            pending += event.angleDelta.y
            const steps = pending > 0 ? Math.floor(pending / 120) : Math.ceil(pending / 120)
            pending -= steps * 120
            if (steps !== 0)
                wheel.currentIndex = Math.max(0, Math.min(wheel.count - 1, wheel.currentIndex - steps))
        }
    }

    delegate: Text {
        id: label
        textFormat: Text.PlainText
        required property var modelData
        required property int index
        // A click on an item in sight turns the wheel to it, as a swipe
        // would; a swipe passes through.
        TapHandler {
            onTapped: wheel.currentIndex = label.index
        }
        text: modelData
        font.family: Theme.fontFamily
        font.pixelSize: Theme.scaled(index === Tumbler.tumbler.currentIndex ? 19 : 16)
        font.weight: index === Tumbler.tumbler.currentIndex ? Font.Bold : Font.Normal
        color: Theme.titleColor
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2 + 0.5)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
