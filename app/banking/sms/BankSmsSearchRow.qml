import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The search field (each change searches the loaded list; its clear button
// searches for nothing) and the sort and filter button.
RowLayout {
    id: row
    required property BankSmsController controller
    signal sortRequested()

    TextField {
        id: searchField
        objectName: "bankSmsSearchField"
        Layout.fillWidth: true
        placeholderText: "جستجو در پیام ها"
        font.family: Theme.fontFamily
        leftPadding: 8 + (clearSearch.visible && LayoutMirroring.enabled ? clearSearch.width : 0)
        rightPadding: 8 + (clearSearch.visible && !LayoutMirroring.enabled ? clearSearch.width : 0)
        onTextEdited: row.controller.search(text)
        ToolButton {
            id: clearSearch
            objectName: "bankSmsClearSearch"
            focusPolicy: Qt.NoFocus
            visible: searchField.length > 0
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
        objectName: "bankSmsSortButton"
        icon.source: "qrc:/assets/images/sort.svg"
        icon.color: Theme.blue
        onClicked: row.sortRequested()
    }
}
