import QtQuick
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import Nilar

// A page's search field: a search icon at the start of the line, a clear
// button at its end (the left in Persian) while there is text, and the
// text kept clear of both.
TextField {
    id: field

    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property real startRoom: searchIcon.width + 16
    readonly property real endRoom: clearButton.visible ? clearButton.width : 12

    font: Theme.mediumBody
    leftPadding: mirrored ? endRoom : startRoom
    rightPadding: mirrored ? startRoom : endRoom

    IconImage {
        id: searchIcon
        objectName: "searchIcon"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        sourceSize.width: 20
        sourceSize.height: 20
        source: "qrc:/assets/images/search.svg"
        color: Theme.surfaceTextVariant
    }
    ToolButton {
        id: clearButton
        objectName: field.objectName + "Clear"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: field.length > 0
        // Pressing it must not take the field's focus.
        focusPolicy: Qt.NoFocus
        icon.source: "qrc:/assets/images/close.svg"
        icon.width: 16
        icon.height: 16
        onClicked: field.clear()
    }
}
