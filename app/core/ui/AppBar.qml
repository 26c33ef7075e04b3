import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The one app bar of the screens: its title centred on one line, the back
// arrow at its start pointing to the start (to the right in a right-to-left
// bar), the screen's actions at its end. While its screen is the top one of
// the navigator, the system's back action (Escape on a desktop) does what
// the arrow does; an open sheet or dialog takes that key first.
ToolBar {
    id: bar
    objectName: "appBar"
    property string title
    // Off on a screen that nothing lies under.
    property bool backButton: true
    // Whether the back action reaches `back`: with the arrow, and on a
    // screen that answers it without one (the home).
    property bool backKey: backButton
    // In place of the arrow, at the start (the home's menu button).
    property alias leading: leadingRow.data
    // Right after the title (the home's book switch).
    property alias titleAccessories: titleRow.data
    // At the end (the party page's delete).
    default property alias actions: actionRow.data
    signal back()

    readonly property bool onTopScreen: !!bar.parent && bar.parent.StackView.status === StackView.Active

    implicitHeight: 56
    Material.foreground: Theme.appBarForeground
    background: Rectangle { color: Theme.appBarBackground }

    RowLayout {
        id: leadingRow
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        ToolButton {
            objectName: "backButton"
            visible: bar.backButton
            Accessible.name: "بازگشت"
            onClicked: bar.back()
            contentItem: IconImage {
                objectName: "backArrow"
                source: "qrc:/assets/images/back.svg"
                sourceSize.width: 24
                sourceSize.height: 24
                color: Theme.appBarForeground
                // Drawn pointing left; a mirrored bar starts on the right.
                mirror: bar.LayoutMirroring.enabled
            }
        }
    }

    RowLayout {
        id: titleRow
        anchors.centerIn: parent
        // Centred on the bar, clear of whichever side is wider.
        width: Math.min(implicitWidth, bar.width - 2 * Math.max(leadingRow.width, actionRow.width) - 16)
        spacing: 4
        Label {
            objectName: "appBarTitle"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            font: Theme.mediumTitle
            color: Theme.appBarForeground
        }
    }

    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }

    Shortcut {
        sequences: ["Back", "Esc"]
        enabled: bar.backKey && bar.onTopScreen
        onActivated: bar.back()
    }
}
