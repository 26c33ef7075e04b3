import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One party of the active book: its balance, its actions, its entries (or
// notes) and the buttons that record money and goods. Its controllers put
// every success in the store; the page follows the store.
Page {
    id: screen
    objectName: "PartyDetailScreen"
    property accountParty party
    // True only right after the party was created.
    property bool askOpeningBalance: false
    // Sent before the page closes when the party was deleted (here, or
    // elsewhere and found missing after a reload).
    signal partyDeleted(accountParty party)

    readonly property alias sortSheet: sortSheet
    readonly property alias detailSheet: detailSheet
    readonly property alias editSheet: editSheet
    readonly property alias openingBalanceSheet: openingBalanceSheet
    property int segment: Enums.SegmentType.transactions
    readonly property PartyDetailController controller: PartyDetailController {}
    readonly property TransactionsController transactions: TransactionsController {
        model: BookTransactionListModel { sourceModel: PartyEntriesModel { partyId: screen.party.id } }
    }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: screen.party.name
        onBack: Routes.close(screen)
        ToolButton {
            objectName: "editParty"
            Accessible.name: "ویرایش"
            icon.source: "qrc:/assets/images/edit.svg"
            icon.color: Theme.appBarForeground
            onClicked: editSheet.open()
        }
        ToolButton {
            objectName: "deleteParty"
            Accessible.name: "حذف"
            icon.source: "qrc:/assets/images/trash.svg"
            icon.color: Theme.appBarForeground
            onClicked: Ui.showConfirmDialog(screen, Format.isolated(screen.party.name), "حذف شود؟", null,
                                            () => screen.controller.deleteParty(screen.party.id))
        }
    }

    PartyPageEntries {
        id: shown
        partyId: screen.party.id
        transactions: screen.transactions
        onStoredPartyChanged: party => screen.party = party
    }

    // One overlay for both controllers: it stays while either is busy, so the
    // end of one call never uncovers the page while the other still runs.
    readonly property bool anyBusy: controller.busy || transactions.busy
    LoadingOverlay { busy: screen.anyBusy }

    Component.onCompleted: {
        if (!shown.takeFromStore())
            transactions.loadPartyTransactions(party.id)
        controller.loadNotes(party.id)
        controller.start(askOpeningBalance)
    }

    PartyScreenReactions { screen: screen; entries: shown; noGoods: noGoodsDialog }
    PartyNoteAndReportSheets {
        id: sheets
        controller: screen.controller
        entries: screen.transactions.model
        party: screen.party
    }
    NoGoodsDialog {
        id: noGoodsDialog
        // With a commodity in the warehouse the invoice can open.
        onRead: direction => {
            const page = Routes.open("newCommodity", { controller: GoodsShelf.sharedController() })
            // After the new-commodity screen has closed.
            page.created.connect(() => Qt.callLater(() => screen.controller.goodsEntry(direction)))
        }
    }
    TransactionDetailSheet {
        id: detailSheet
        controller: screen.transactions
    }
    EditPartySheet {
        id: editSheet
        controller: screen.controller
        party: screen.party
    }
    OpeningBalanceSheet {
        id: openingBalanceSheet
        controller: screen.transactions
        party: screen.party
    }
    PartySortSheet {
        id: sortSheet
        onConfirmed: (sortType, receipts, payments, sales, purchases) => {
            sortSheet.close()
            screen.transactions.sortFilter(sortType, receipts, payments, sales, purchases)
        }
    }

    function openForm(name, direction) {
        Routes.open(name, { controller: screen.transactions, party: screen.party, direction: direction })
    }
    function act(action) {
        switch (action) {
        case Enums.AccountPartyActionType.call:
            return controller.callParty(party.phoneNumber)
        case Enums.AccountPartyActionType.message:
            return controller.messageParty(party.phoneNumber)
        case Enums.AccountPartyActionType.note:
            return sheets.newNote.open()
        case Enums.AccountPartyActionType.report:
            if (shown.isEmpty())
                Ui.showTopMessage("هنوز مبلغ یا فاکتوری ثبت نشده است", Enums.MySnackbarType.info)
            else
                sheets.openReport(shown.oldestDate(), shown.newestDate())
            return
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        PartyStatusCard { Layout.fillWidth: true; party: screen.party }
        PartyActionRow { Layout.fillWidth: true; onTriggered: action => screen.act(action) }
        PartySearchRow {
            Layout.fillWidth: true
            transactions: screen.transactions
            onSortRequested: {
                sortSheet.sortType = screen.transactions.sortType
                sortSheet.flags = { showPayments: screen.transactions.showPayments, showReceipts: screen.transactions.showReceipts,
                                    showPurchases: screen.transactions.showPurchases, showSales: screen.transactions.showSales }
                sortSheet.open()
            }
        }
        PartyTabSwitch {
            id: tabs
            objectName: "segmentSwitch"
            Layout.fillWidth: true
            visible: screen.controller.hasNotes
            onSegmentChanged: screen.segment = segment
        }
        PartyListArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
            entries: shown
            entryModel: screen.transactions.model
            noteModel: screen.controller.notes
            showNotes: screen.controller.hasNotes && screen.segment === Enums.SegmentType.notes
            onEntryTapped: entry => {
                detailSheet.entry = entry
                detailSheet.party = screen.party
                detailSheet.open()
            }
            onNoteTapped: note => sheets.openNote(note)
        }
        PartyMoneyButtons {
            Layout.fillWidth: true
            onMoney: direction => screen.openForm("newAmount", direction)
            onGoods: direction => screen.controller.goodsEntry(direction)
        }
    }
    Connections {
        target: screen.controller
        function onAskOpeningBalance() {
            openingBalanceSheet.open()
        }
        function onHasNotesChanged() {
            tabs.segment = Enums.SegmentType.transactions
        }
        function onOpenInvoiceEntry(direction: int) {
            screen.openForm("newInvoice", direction)
        }
    }
}
