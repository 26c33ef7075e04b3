import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The search field (each change searches the page's list; its clear button
// searches for nothing) and the sort and filter button.
RowLayout {
    id: row
    required property PartiesController controller
    signal sortRequested()

    TextField {
        id: searchField
        objectName: "partySearchField"
        Layout.fillWidth: true
        placeholderText: "جستجوی طرف حساب (نام، شماره همراه) "
        font.family: Theme.fontFamily
        // The clear button stands at the end of the line (the left in
        // Persian) and the text keeps clear of it.
        leftPadding: 8 + (clearSearch.visible && LayoutMirroring.enabled ? clearSearch.width : 0)
        rightPadding: 8 + (clearSearch.visible && !LayoutMirroring.enabled ? clearSearch.width : 0)
        onTextEdited: row.controller.search(text)
        ToolButton {
            id: clearSearch
            objectName: "clearSearch"
            // Pressing it must not take the focus that keeps it shown.
            focusPolicy: Qt.NoFocus
            visible: searchField.activeFocus && searchField.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/assets/images/close.svg"
            onClicked: {
                searchField.clear()
                row.controller.search("")
            }
        }
    }
    ToolButton {
        objectName: "sortKey"
        icon.source: "qrc:/assets/images/sort.svg"
        icon.color: Theme.blue
        onClicked: row.sortRequested()
    }
}
