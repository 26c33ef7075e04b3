import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// The search field over the party's entries and the sort-and-filter
// button; below them the chips of the last sort the entry controller
// answered, while its list is the sorted one.
ColumnLayout {
    id: row
    required property TransactionsController transactions
    signal sortRequested()

    spacing: 6

    RowLayout {
        spacing: 8
        TextField {
            id: field
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: "جستجو مبلغ، شرح"
            font: Theme.mediumBody
            // The clear button stands at the end of the line (the left in
            // Persian) and the text keeps clear of it.
            leftPadding: 12 + (clear.visible && LayoutMirroring.enabled ? clear.width : 0)
            rightPadding: 12 + (clear.visible && !LayoutMirroring.enabled ? clear.width : 0)
            background: Rectangle {
                radius: 12
                color: Theme.searchField
            }
            onTextChanged: row.transactions.search(text)
            ToolButton {
                id: clear
                objectName: "searchClear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: field.activeFocus && field.text.length > 0
                // The field keeps the focus, so the button stays while pressed.
                focusPolicy: Qt.NoFocus
                icon.source: "qrc:/assets/images/close.svg"
                icon.width: 16
                icon.height: 16
                onClicked: field.clear()
            }
        }
        ToolButton {
            objectName: "sortButton"
            icon.source: "qrc:/assets/images/sort.svg"
            icon.width: 28
            icon.height: 28
            icon.color: Theme.seed
            onClicked: row.sortRequested()
        }
    }
    TransactionFilterChips {
        Layout.fillWidth: true
        transactions: row.transactions
    }
}
