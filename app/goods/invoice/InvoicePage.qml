import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// What the new and the edited invoice pages share: the total and balance,
// the lines, the description, date, time and photo, the store button, the
// commodity picker and line dialog, then the success dialog and the share
// sheet. The page that uses it brings its form; it closes with the stored
// entry, or with nothing before storing.
Page {
    id: screen
    // The opener's controller: the invoice is stored through it.
    property EntryRecorder controller
    property accountParty party
    required property InvoiceForm form
    property string storeText
    // A new invoice offers the notification SMS, searches its picker and
    // puts the keyboard in the quantity field; an edited one does none.
    property bool newInvoice: true
    // Sent with the stored entry just before the page closes.
    signal finished(bookTransaction entry)

    property bool done: false

    // Before storing the back action leaves without an entry; once stored
    // only the dialog's and the sheet's buttons close the page.
    function leave() {
        if (!form.stored && !form.busy)
            Routes.close(screen)
    }
    function finish(entry) {
        if (done)
            return
        done = true
        screen.finished(entry)
        Routes.close(screen)
    }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: screen.form.title
        onBack: screen.leave()
    }

    Connections {
        target: screen.form
        function onCreated(entry: bookTransaction) { savedDialog.show(entry) }
        function onRefused(message: string) { Ui.showTopMessage(message, Enums.MySnackbarType.error) }
        function onShareFailed(message: string) {
            if (message.length > 0)
                Ui.showTopMessage(message, Enums.MySnackbarType.error)
        }
    }
    InvoiceFormController {
        id: lineController
        onLineAccepted: line => screen.form.acceptLine(line)
        onLineRemoved: line => screen.form.removeLine(line)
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
                form: screen.form
                onAddCommodity: picker.open()
            }
            InvoiceLineList {
                Layout.fillWidth: true
                Layout.maximumHeight: screen.Window.height / 4
                form: screen.form
                onRemoveLine: line => lineController.requestLineRemoval(line)
            }
            InvoiceDetails {
                Layout.fillWidth: true
                form: screen.form
                smsShown: screen.newInvoice
                onSmsToggled: {
                    if (screen.controller)
                        screen.controller.checkNotificationSms(screen.party.phoneNumber)
                }
            }
        }
    }

    Connections {
        target: screen.controller
        function onSmsAllowed() { screen.form.sendSms = !screen.form.sendSms }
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
            visible: !screen.form.busy
            enabled: !screen.form.stored
            text: screen.storeText
            onClicked: screen.form.submit()
        }
        BusyIndicator {
            objectName: "storeProgress"
            anchors.centerIn: parent
            running: visible
            visible: screen.form.busy
        }
    }

    CommodityPickerSheet {
        id: picker
        form: screen.form
        plainList: !screen.newInvoice
        onPicked: commodity => lineDialog.openFor(commodity)
        onNewCommodityRequested: {
            const page = Routes.open("newCommodity", { controller: goodsController })
            page.created.connect(commodity => screen.form.picker.putFirst(commodity))
        }
    }
    // The invoice's own: the store hears of a new commodity from it, once.
    CommodityController { id: goodsController }
    InvoiceLineDialog {
        id: lineDialog
        form: screen.form
        lineController: lineController
        focusQuantity: screen.newInvoice
    }
    InvoiceSavedDialog {
        id: savedDialog
        form: screen.form
        onIssueInvoice: entry => shareSheet.show(entry)
        onBackToParty: entry => screen.finish(entry)
    }
    InvoiceShareSheet {
        id: shareSheet
        form: screen.form
        lineController: lineController
        onDone: entry => screen.finish(entry)
    }
    LoadingOverlay { busy: screen.form.building }
}
