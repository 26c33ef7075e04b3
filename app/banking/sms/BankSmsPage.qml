import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The bank notices found among the device's messages. A tap on one leads to
// a party and then to the new-amount form, prefilled from the message. On a
// host without an SMS inbox it stays on its intro.
Page {
    id: page
    objectName: "BankSmsPage"
    readonly property BankSmsController controller: smsController
    // The home's money-entry controller: the forms this page opens record
    // through it.
    required property EntryRecorder recorder

    background: Rectangle { color: Theme.pageBackground }

    BankSmsController { id: smsController }
    Component.onCompleted: smsController.open()

    Connections {
        target: smsController
        function onPrivacyNoteDue() { privacyNote.open() }
        function onInfoMessage(message: string) { Ui.showTopMessage(message, Enums.MySnackbarType.info) }
        function onSendersSheetRequested() { sendersSheet.open() }
        function onPartyChooserRequested(sms: var, deposit: bool) { chooser.show(sms, deposit) }
    }

    BankSmsIntro {
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !smsController.listShown
        onReadRequested: smsController.readSms()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        visible: smsController.listShown

        BankSmsSearchRow {
            Layout.fillWidth: true
            controller: smsController
            onSortRequested: sortSheet.open()
        }
        BankSmsFilterChips {
            id: smsChips
            Layout.fillWidth: true
            Layout.topMargin: smsController.noFilter ? 0 : 4
            visible: smsController.sortApplied && smsChips.anyChip
            controller: smsController
        }
        OutlinedCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                objectName: "bankSmsList"
                anchors.fill: parent
                clip: true
                spacing: 8
                model: smsController.messages
                delegate: BankSmsCard {
                    width: ListView.view.width
                    onTapped: row => smsController.tapMessage(row)
                }
            }
        }
    }

    BankSmsPrivacyNote { id: privacyNote }
    BankSmsSendersSheet { id: sendersSheet; controller: smsController }
    BankSmsSortSheet { id: sortSheet; controller: smsController }
    BankSmsPartyChooser {
        id: chooser
        onPartyChosen: (sms, partyId) => page.recordFor(sms, smsController.partyOf(partyId))
    }
    LoadingOverlay { busy: smsController.busy }

    // The form hands the stored entry back; the link to the message is then
    // stored. The page may be gone by then: its connection goes with it.
    function recordFor(sms, party) {
        const form = Routes.open("newAmount", {
            controller: page.recorder,
            party: party,
            direction: smsController.entryDirection(sms),
            prefilledAmount: smsController.prefilledAmount(sms),
            prefilledDescription: sms.body
        })
        form.transactionCreated.connect(smsController, entry => smsController.registerSms(sms, entry))
    }
}
