import QtQuick
import Nilar

// How the party page answers its two controllers and the store: messages,
// the platform's phone handler and navigation. The controllers have put
// every success in the store already.
Item {
    id: reactions
    required property var screen
    required property PartyPageEntries entries
    required property NoGoodsDialog noGoods

    function show(text, kind) {
        Ui.showTopMessage(text, kind)
    }

    Connections {
        target: reactions.screen.controller
        function onLaunchCall() {
            reactions.screen.controller.openPhoneAddress("tel", reactions.screen.party.phoneNumber)
        }
        function onLaunchSms() {
            reactions.screen.controller.openPhoneAddress("sms", reactions.screen.party.phoneNumber)
        }
        function onNoPartyPhone() {
            reactions.show("تلفن همراه طرف حساب ثبت نشده، تلفن همراه را از قسمت ویرایش طرف حساب ثبت کنید",
                           Enums.MySnackbarType.info)
        }
        function onFailed(message: string) {
            reactions.show(message, Enums.MySnackbarType.error)
        }
        function onInputRefused(message: string) {
            reactions.show(message, Enums.MySnackbarType.error)
        }
        function onNoteInputRefused(message: string) {
            reactions.show(message, Enums.MySnackbarType.error)
        }
        function onEmptyReportRange() {
            reactions.show("در بازه انتخابی تراکنش یا فاکتوری وجود ندارد", Enums.MySnackbarType.error)
        }
        function onPartyRefreshed(party: accountParty) {
            reactions.screen.party = party
        }
        function onPartyEdited(party: accountParty) {
            reactions.show("طرف حساب با موفقیت ویرایش شد", Enums.MySnackbarType.success)
            reactions.screen.editSheet.close()
            reactions.screen.party.name = party.name
            reactions.screen.party.phoneNumber = party.phoneNumber
        }
        function onPartyDeleted(party: accountParty) {
            reactions.show("طرف حساب با موفقیت حذف شد", Enums.MySnackbarType.success)
            reactions.screen.partyDeleted(party)
            Routes.close(reactions.screen)
        }
        function onNoGoods(direction: int) {
            reactions.noGoods.direction = direction
            reactions.noGoods.open()
        }
        function onNoteCreated() {
            reactions.show("با موفقیت ثبت شد", Enums.MySnackbarType.success)
        }
        function onNoteDeleted() {
            reactions.show("یادداشت با موفقیت حذف شد", Enums.MySnackbarType.success)
        }
    }
    Connections {
        target: reactions.screen.transactions
        // A failed load is shown in the list area instead.
        function onFailed(message: string) {
            if (reactions.entries.mode !== PartyPageEntries.ListMode.loadFailed)
                reactions.show(message, Enums.MySnackbarType.error)
        }
        // The store has dropped the entry, and the party's list with it.
        function onTransactionDeleted() {
            reactions.screen.detailSheet.close()
            reactions.show("با موفقیت حذف شد", Enums.MySnackbarType.success)
        }
        function onShareReady(pdfFile: string, shareText: string) {
            reactions.screen.detailSheet.close()
            if (pdfFile.length > 0)
                documents.saveInvoicePdfForParty(reactions.screen.party.name, pdfFile)
            else
                documents.shareTransactionText(shareText)
        }
    }
    DocumentActions { id: documents }
    Connections {
        target: SignedInUser
        // A reload (the home's refresh) brings a new user: the party and its
        // entries are read again.
        function onUserReplaced() {
            if (!SignedInUser.signedIn)
                return
            reactions.screen.controller.refreshParty(reactions.screen.party)
            reactions.screen.transactions.loadPartyTransactions(reactions.screen.party.id)
        }
    }
}
