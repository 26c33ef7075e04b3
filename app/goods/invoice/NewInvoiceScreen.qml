import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Issues a sales or purchase invoice to one party: commodity lines with
// their total, the party's balance, description, date, time, photo and the
// SMS choice, stored once with "ثبت فاکتور"; then the success dialog and the
// share sheet. Closes with the stored entry, or with nothing before storing.
Page {
    id: screen
    objectName: "NewInvoiceScreen"
    // The opener's controller: the invoice is stored through it.
    property TransactionsController controller
    property accountParty party
    // outcome: a sale; income: a purchase.
    property int direction: Enums.BookTransActionType.outcome
    // Sent with the stored entry just before the screen closes.
    signal transactionCreated(bookTransaction transaction)

    readonly property InvoiceForm form: invoiceForm
    property bool finished: false

    // Before storing the back action leaves without an entry; once stored
    // only the dialog's and the sheet's buttons close the page.
    function leave() {
        if (!invoiceForm.stored && !invoiceForm.busy)
            Routes.close(screen)
    }
    function finish(entry) {
        if (finished)
            return
        finished = true
        screen.transactionCreated(entry)
        Routes.close(screen)
    }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: invoiceForm.title
        onBack: screen.leave()
    }

    InvoiceForm {
        id: invoiceForm
        controller: screen.controller
        party: screen.party
        direction: screen.direction
        onCreated: entry => savedDialog.show(entry)
        onRefused: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        onShareFailed: message => {
            if (message.length > 0)
                Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
    }
    InvoiceFormController {
        id: lineController
        onLineAccepted: line => invoiceForm.acceptLine(line)
        onLineRemoved: line => invoiceForm.removeLine(line)
    }

    Flickable {
        id: content
        anchors.fill: parent
        anchors.bottomMargin: storeBar.height
        contentHeight: column.implicitHeight + 24
        clip: true

        ColumnLayout {
            id: column
            x: 14
            y: 12
            width: content.width - 28
            spacing: 10

            InvoiceSummary {
                Layout.fillWidth: true
                form: invoiceForm
                onAddCommodity: picker.open()
            }
            InvoiceLineList {
                Layout.fillWidth: true
                Layout.maximumHeight: screen.Window.height / 4
                form: invoiceForm
                onRemoveLine: line => lineController.requestLineRemoval(line)
            }
            InvoiceDetails {
                Layout.fillWidth: true
                form: invoiceForm
                onSmsToggled: {
                    if (screen.controller)
                        screen.controller.checkNotificationSms(screen.party.phoneNumber)
                }
            }
        }
    }

    Connections {
        target: screen.controller
        function onSmsAllowed() { invoiceForm.sendSms = !invoiceForm.sendSms }
        function onSmsNotAllowed(message: string) { Ui.showTopMessage(message, Enums.MySnackbarType.info) }
    }

    Item {
        id: storeBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 76
        FilledButton {
            objectName: "storeInvoice"
            anchors.fill: parent
            anchors.margins: 12
            visible: !invoiceForm.busy
            enabled: !invoiceForm.stored
            text: "ثبت فاکتور"
            onClicked: invoiceForm.submit()
        }
        BusyIndicator {
            objectName: "storeProgress"
            anchors.centerIn: parent
            running: visible
            visible: invoiceForm.busy
        }
    }

    CommodityPickerSheet {
        id: picker
        form: invoiceForm
        onPicked: commodity => lineDialog.openFor(commodity)
        onNewCommodityRequested: {
            const page = Routes.open("newCommodity", { controller: goodsController })
            page.created.connect(commodity => invoiceForm.picker.putFirst(commodity))
        }
    }
    // The invoice's own: the store hears of a new commodity from it, once.
    CommodityController { id: goodsController }
    InvoiceLineDialog {
        id: lineDialog
        form: invoiceForm
        lineController: lineController
    }
    InvoiceSavedDialog {
        id: savedDialog
        form: invoiceForm
        onIssueInvoice: entry => shareSheet.show(entry)
        onBackToParty: entry => screen.finish(entry)
    }
    InvoiceShareSheet {
        id: shareSheet
        form: invoiceForm
        lineController: lineController
        onDone: entry => screen.finish(entry)
    }
    LoadingOverlay { busy: invoiceForm.building }
}
