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
        rightPadding: 8
        leftPadding: clearSearch.visible ? clearSearch.width + 4 : 8
        onTextEdited: row.controller.search(text)
        ToolButton {
            id: clearSearch
            objectName: "clearSearch"
            // Pressing it must not take the focus that keeps it shown.
            focusPolicy: Qt.NoFocus
            visible: searchField.activeFocus && searchField.length > 0
            anchors.left: parent.left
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
