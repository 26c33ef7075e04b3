import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The alert form the shared dialogs are built from: a rounded box in the
// middle of the window, its content on top and a row of actions below.
// `actions` lists { text, color, bold, font } from start to end; a press
// emits `triggered` with the action's index. Closing is the caller's choice.
// Enter (Return) presses the action of an alert that has only one.
Popup {
    id: box
    default property alias content: body.data
    property var actions: []
    signal triggered(int index)

    // Gives the keys back to the alert when an item under the window's
    // popups has taken them.
    function takeKeysBack() {
        const focused = box.visible ? keyTaker.Window.activeFocusItem : null
        for (let at = focused; at; at = at.parent) {
            if (at === Overlay.overlay)
                return
        }
        if (focused)
            keyTaker.forceActiveFocus()
    }

    anchors.centerIn: Overlay.overlay
    width: Math.min(Overlay.overlay ? Overlay.overlay.width - 48 : 300, 300)
    modal: true
    // Takes the keys while it is shown, so that a dialog that closes on
    // Escape hears it and the screen under it does not.
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle { color: Theme.scrim }

    background: Rectangle {
        radius: 14
        color: Theme.alertBackground
    }

    contentItem: ColumnLayout {
        id: keyTaker
        spacing: 0
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        focus: true
        // Keeps the keys while it answers them: a screen under it that takes
        // the focus as it is made (a form's first field) would take Escape
        // and Enter from it. An item of another popup may take them.
        Connections {
            target: keyTaker.Window.window
            enabled: box.visible && box.actions.length > 0
            function onActiveFocusItemChanged() { keysBack.restart() }
        }
        // Once the focus has moved, as a deferred call would.
        Timer {
            id: keysBack
            interval: 0
            onTriggered: box.takeKeysBack()
        }
        Keys.onPressed: event => {
            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && box.actions.length === 1) {
                event.accepted = true
                box.triggered(0)
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
        }

        Rectangle {
            visible: box.actions.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.alertLine
        }

        RowLayout {
            visible: box.actions.length > 0
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: box.actions
                delegate: RowLayout {
                    id: actionCell
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 0
                    Rectangle {
                        visible: actionCell.index > 0
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        color: Theme.alertLine
                    }
                    AbstractButton {
                        id: actionButton
                        objectName: "alertAction_" + actionCell.modelData.text
                        Layout.fillWidth: true
                        Layout.preferredHeight: 46
                        text: actionCell.modelData.text
                        onClicked: box.triggered(actionCell.index)
                        background: Rectangle { color: actionButton.down ? Theme.alertPressed : "transparent" }
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: actionCell.modelData.text
                            font: actionCell.modelData.font ? actionCell.modelData.font : Theme.smallTitle
                            color: actionCell.modelData.color ? actionCell.modelData.color : Theme.systemBlue
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }
}
