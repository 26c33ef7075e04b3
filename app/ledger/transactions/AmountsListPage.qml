import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Every money entry of the active book, newest first, with its party: a
// search, a sort and filter sheet with its chips, and each entry's detail
// sheet. The list is a view over the store's entries, so a change the store
// applies (an edit, a delete, a reload) shows at once.
Page {
    id: page
    objectName: "AmountsListPage"
    readonly property TransactionsController transactions: TransactionsController {
        model: BookTransactionListModel { sourceModel: SignedInUser.entries }
    }
    readonly property alias detailSheet: detailSheet
    readonly property alias sortSheet: sortSheet
    // A failed reload leaves the area empty.
    property bool loadFailed: false

    background: Rectangle { color: Theme.pageBackground }

    function reloadIfEmpty() {
        loadFailed = false
        if (SignedInUser.hasActiveBook && transactions.model.rowCount() === 0)
            transactions.reloadBookTransactions()
    }
    Component.onCompleted: reloadIfEmpty()

    LoadingOverlay { busy: page.transactions.busy }
    DocumentActions { id: documents }

    Connections {
        target: page.transactions
        function onFailed(message: string) {
            if (list.count === 0)
                page.loadFailed = true
            else
                Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
        function onTransactionDeleted() {
            detailSheet.close()
            Ui.showTopMessage("با موفقیت حذف شد", Enums.MySnackbarType.success)
        }
        function onShareReady(pdfFile: string, shareText: string) {
            detailSheet.close()
            if (pdfFile.length > 0)
                documents.saveInvoicePdfFile(pdfFile)
            else
                documents.shareTransactionText(shareText)
        }
    }
    // A reload of the user's data: the page loads the active book's entries
    // with the parties the store now holds.
    Connections {
        target: SignedInUser
        function onUserDataReloaded() {
            page.loadFailed = false
            page.transactions.loadAmountsList()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SearchField {
                id: search
                objectName: "amountsSearch"
                Layout.fillWidth: true
                placeholderText: "جستجو در مبالغ"
                onTextChanged: page.transactions.searchAmountsList(text)
            }
            ToolButton {
                objectName: "sortButton"
                icon.source: "qrc:/assets/images/sort.svg"
                icon.width: 28
                icon.height: 28
                icon.color: Theme.seed
                onClicked: {
                    sortSheet.sortType = page.transactions.sortType
                    sortSheet.flags = { showPayments: page.transactions.showPayments,
                                        showReceipts: page.transactions.showReceipts,
                                        showPurchases: page.transactions.showPurchases,
                                        showSales: page.transactions.showSales }
                    sortSheet.open()
                }
            }
        }
        TransactionFilterChips {
            Layout.fillWidth: true
            transactions: page.transactions
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                objectName: "amountsList"
                anchors.fill: parent
                clip: true
                visible: !page.loadFailed
                model: page.transactions.model
                delegate: AmountsListItem {
                    required property int index
                    width: ListView.view.width
                    onClicked: detailSheet.show(entry)
                    ListDivider { visible: index > 0 }
                }
            }
            Column {
                anchors.centerIn: parent
                visible: !page.loadFailed && list.count === 0
                spacing: 8
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: page.transactions.sortApplied
                    source: "qrc:/assets/images/searching.svg"
                    sourceSize.height: 150
                }
                Text {
                    objectName: "amountsEmpty"
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.transactions.sortApplied || page.transactions.amountsSearched
                          ? "موردی یافت نشد"
                          : page.transactions.listReloaded ? "هنوز مبلغی ثبت نشده" : "هنوز مبلغی ثبت نشده است"
                    font: Theme.mediumBody
                    color: Theme.surfaceTextVariant
                }
            }
        }
    }

    PartySortSheet {
        id: sortSheet
        onConfirmed: (sortType, receipts, payments, sales, purchases) => {
            sortSheet.close()
            page.transactions.sortFilter(sortType, receipts, payments, sales, purchases)
        }
    }
    TransactionDetailSheet {
        id: detailSheet
        controller: page.transactions
        function show(entry) {
            detailSheet.entry = entry
            detailSheet.party = EntryRows.partyOf(entry)
            detailSheet.open()
        }
    }
}
