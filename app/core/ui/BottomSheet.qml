import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Nilar

// The one sheet over the bottom of the window: as wide as the window, sized
// to its content unless given a height, with its title on top (on a band of
// `headerColor` when one is given). A tap outside, Escape, the back action
// or a drag down closes it, unless it is not `dismissible`: then only its
// own buttons do. Buttons of the title band go in `bandStart` and `bandEnd`.
// Enter (Return) presses `enterButton`, when the sheet names one and the key
// reaches the sheet: a one-line field hands it on, a text area keeps it.
Drawer {
    id: sheet
    default property alias content: body.data
    property alias bandStart: bandStartRow.data
    property alias bandEnd: bandEndRow.data
    property string title
    property color headerColor: "transparent"
    property color titleColor: Theme.titleColor
    property font titleFont: Theme.mediumTitle
    property color sheetColor: Theme.card
    property bool dismissible: true
    // A grip on top that says the sheet follows a drag.
    property bool grip: false
    property real bodyPadding: 16
    property T.AbstractButton enterButton: null

    readonly property bool banded: headerColor.a > 0

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    // Opened by the screen only, never by a swipe from the window's edge.
    dragMargin: 0
    interactive: dismissible
    closePolicy: dismissible ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    width: parent ? parent.width : 0
    modal: true
    focus: true
    padding: 0
    Overlay.modal: Rectangle { color: Theme.scrim }
    background: Rectangle {
        radius: 16
        color: sheet.sheetColor
        // Squares the lower corners.
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: sheet.sheetColor }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        spacing: 0
        Keys.onPressed: event => {
            const button = sheet.enterButton
            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && button && button.enabled
                    && button.visible) {
                event.accepted = true
                button.clicked()
            }
        }
        Rectangle {
            visible: sheet.grip
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            Layout.preferredWidth: 40
            Layout.preferredHeight: 4
            radius: 2
            color: Theme.divider
        }
        Rectangle {
            visible: sheet.title.length > 0
            Layout.fillWidth: true
            Layout.topMargin: sheet.banded ? 0 : sheet.bodyPadding
            implicitHeight: sheet.banded ? Math.max(48, heading.implicitHeight + 24) : heading.implicitHeight
            radius: 16
            color: sheet.headerColor
            RowLayout {
                id: bandStartRow
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
            }
            RowLayout {
                id: bandEndRow
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
            }
            Label {
                id: heading
                objectName: "sheetTitle"
                anchors.centerIn: parent
                // Centred, clear of the band's buttons on either side.
                width: parent.width - 32 - 2 * Math.max(bandStartRow.width, bandEndRow.width)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: sheet.title
                font: sheet.titleFont
                color: sheet.titleColor
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: sheet.bodyPadding
            spacing: 12
        }
    }
}
