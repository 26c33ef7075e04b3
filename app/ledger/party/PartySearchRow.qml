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
    Flow {
        objectName: "filterChips"
        Layout.fillWidth: true
        visible: row.transactions.sortApplied
        spacing: 4
        Repeater {
            model: [
                { text: row.transactions.sortLabel, on: row.transactions.sortLabel.length > 0 },
                { text: "پرداختی", on: row.transactions.showPayments },
                { text: "دریافتی", on: row.transactions.showReceipts },
                { text: "فاکتور خرید", on: row.transactions.showPurchases },
                { text: "فاکتور فروش", on: row.transactions.showSales }
            ]
            delegate: Rectangle {
                required property var modelData
                visible: modelData.on
                width: chipText.implicitWidth + 16
                height: chipText.implicitHeight + 8
                radius: height / 2
                color: Theme.paleBlue
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: parent.modelData.text
                    font: Theme.smallLabel
                    color: Theme.titleColor
                }
            }
        }
    }
}
