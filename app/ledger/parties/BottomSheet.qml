import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A sheet over the bottom of the window, sized to its content, with a
// header; tapping outside or Escape closes it.
Popup {
    id: sheet
    default property alias content: body.data
    property string title

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    modal: true
    padding: 16
    topPadding: 20
    Overlay.modal: Rectangle { color: "#66000000" }
    background: Rectangle {
        radius: 16
        color: "white"
        // Squares the lower corners.
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: "white" }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        spacing: 12
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: sheet.title
            font: Theme.mediumTitle
            color: Theme.titleColor
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
