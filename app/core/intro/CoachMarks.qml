import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nilar

// The coach-mark overlay: shades the window except one element, says what
// it is for, and moves on at a tap anywhere; after the last target, or at
// "بعدی", `finished` follows.
Popup {
    id: marks
    objectName: "coachMarks"
    // Targets as Tutorials lists them; `itemOf` gives the element of a key.
    property var targets: []
    property var itemOf: function(key) { return null }
    property int step: 0
    readonly property var target: step < targets.length ? targets[step] : null
    property rect hole: Qt.rect(0, 0, 0, 0)
    // The highlight's pulse around the element.
    property real pulse
    signal finished()

    // The elements may still have been laid out when the tutorial was
    // asked for: placed again once the shade is in.
    onOpened: place()

    function show(list: var, lookup: var) {
        targets = list
        itemOf = lookup
        step = 0
        open()
        place()
    }
    // The element under `root` (itself included) whose objectName is `name`.
    function itemNamed(root: Item, name: string): Item {
        if (root.objectName === name)
            return root
        for (let i = 0; i < root.children.length; ++i) {
            const found = itemNamed(root.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function place() {
        const item = target ? itemOf(target.key) : null
        if (!item || !parent)
            return
        const at = item.mapToItem(parent, 0, 0)
        hole = Qt.rect(at.x, at.y, item.width, item.height)
    }
    function next() {
        if (step + 1 < targets.length) {
            ++step
            place()
        } else {
            end()
        }
    }
    function end() {
        close()
        finished()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    // Above a sheet that opens as a tutorial ends.
    z: 10
    modal: false
    closePolicy: Popup.NoAutoClose
    background: null
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 600 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 600 } }

    SequentialAnimation on pulse {
        running: marks.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 6; duration: 500 }
        NumberAnimation { from: 6; to: 0; duration: 500 }
    }

    contentItem: Item {
        clip: true
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        // The shade is the border of a box around the hole, wide enough to
        // cover the window whatever the hole's place.
        Rectangle {
            id: shade
            objectName: "coachMarkHole"
            readonly property real reach: Math.max(marks.width, marks.height) * 2
            readonly property bool circle: marks.target ? marks.target.circle : false
            // A circle stays whole inside the window, 2 points clear of
            // its edges: near one (the menu button under the window's top
            // corner) it grows no further, and may be a little smaller
            // than the element, whose icon it still rings.
            readonly property real room: 2 * Math.min(marks.hole.x + marks.hole.width / 2,
                                                      marks.hole.y + marks.hole.height / 2,
                                                      marks.width - marks.hole.x - marks.hole.width / 2,
                                                      marks.height - marks.hole.y - marks.hole.height / 2) - 4
            readonly property real side: Math.min(Math.max(marks.hole.width, marks.hole.height) + 2 * marks.pulse, room)
            readonly property real holeWidth: circle ? side : marks.hole.width + 2 * marks.pulse
            readonly property real holeHeight: circle ? side : marks.hole.height + 2 * marks.pulse
            x: marks.hole.x + marks.hole.width / 2 - holeWidth / 2 - reach
            y: marks.hole.y + marks.hole.height / 2 - holeHeight / 2 - reach
            width: holeWidth + 2 * reach
            height: holeHeight + 2 * reach
            radius: reach + (circle ? side / 2 : 12)
            color: "transparent"
            border.width: reach
            border.color: Theme.coachShade
        }

        Label {
            objectName: "coachMarkText"
            textFormat: Text.PlainText
            readonly property real below: marks.hole.y + marks.hole.height + 12
            readonly property bool fitsBelow: below + implicitHeight < marks.height - 64
            x: 0
            width: marks.width
            y: fitsBelow ? below : Math.max(0, marks.hole.y - 12 - implicitHeight)
            padding: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: marks.target ? marks.target.text : ""
            font: Theme.mediumTitle
            color: Theme.primaryText
        }

        MouseArea {
            objectName: "coachMarkShade"
            anchors.fill: parent
            onClicked: marks.next()
        }

        Button {
            objectName: "coachMarkSkip"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 24
            flat: true
            text: "بعدی"
            font: Theme.style(16, Font.Bold)
            Material.foreground: Theme.coachSkip
            onClicked: marks.end()
        }
    }
}
