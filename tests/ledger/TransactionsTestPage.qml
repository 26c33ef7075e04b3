import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// A party's entries the way the entry pages list them: the page owns the
// list, sends its search text and sort choices to TransactionsController,
// and shows what comes back into the list.
ApplicationWindow {
    id: window
    required property string partyId
    visible: true
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    BookTransactionListModel { id: entries; objectName: "entries" }

    TransactionsController {
        id: transactions
        objectName: "transactions"
        model: entries
    }

    Component.onCompleted: transactions.loadPartyTransactions(window.partyId)

    function sortBy(sortType: int) {
        transactions.sortFilter(sortType, receipts.checked, payments.checked, false, false)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        TextField {
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: "جستجو مبلغ، شرح"
            onTextEdited: transactions.search(text)
        }
        RowLayout {
            Button {
                objectName: "highestCost"
                text: "بیشترین مبلغ"
                onClicked: window.sortBy(Enums.ListSortType.highestCost)
            }
            Button {
                objectName: "oldest"
                text: "قدیمی ترین"
                onClicked: window.sortBy(Enums.ListSortType.oldest)
            }
        }
        RowLayout {
            CheckBox {
                id: payments
                objectName: "payments"
                text: "پرداختی"
                onClicked: window.sortBy(transactions.sortType)
            }
            CheckBox {
                id: receipts
                objectName: "receipts"
                text: "دریافتی"
                onClicked: window.sortBy(transactions.sortType)
            }
        }
        Label {
            objectName: "sortLabel"
            text: transactions.sortApplied ? transactions.sortLabel : ""
        }
        ListView {
            objectName: "list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: entries
            delegate: ItemDelegate {
                required property string entryId
                required property double cost
                required property string description
                objectName: "row-" + entryId
                width: ListView.view.width
                text: Format.formatAmount(cost) + " " + description
            }
        }
    }
}
