import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The active book's parties under a status card that sums the book's
// entries for a period. The page's list is the active book's own; a
// search, a sort or a filter shows the controller's answer until the next
// change of the page.
Page {
    id: page
    objectName: "PartiesPage"
    // Set right after a new book: the page opens the new-party sheet at once.
    property bool openNewPartySheet: false
    // A new party was asked for without a book: the home shows its
    // book-first dialog, which outlives this page, over the new-book page.
    signal newBookPageRequested()

    background: Rectangle { color: Theme.pageBackground }

    function openParty(party: accountParty, askOpeningBalance: bool) {
        Routes.open("partyPage", { party: party, askOpeningBalance: askOpeningBalance })
    }

    PartiesController {
        id: controller
        objectName: "partiesController"
        // A new book's sheet waits for the coach marks, whose end opens it.
        onNewPartySheetRequested: {
            if (!coachMarks.visible)
                newPartySheet.open()
        }
        onBookRequired: {
            page.newBookPageRequested()
            SignedInUser.requestNewBookPage()
        }
        onPartyCreated: party => {
            Ui.showTopMessage("طرف حساب با موفقیت ساخته شد", Enums.MySnackbarType.success)
            newPartySheet.close()
            list.positionViewAtBeginning()
            page.openParty(party, true)
        }
        onFailed: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        // Once, for a new user's first book: the sheet a new book opened
        // waits until the marks are over.
        onTutorialRequested: {
            if (page.openNewPartySheet)
                newPartySheet.close()
            coachMarks.show(Tutorials.partiesTutorialTargets, key => coachMarks.itemNamed(page, key))
        }
    }
    Component.onCompleted: controller.start(page.openNewPartySheet)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        PartiesStatusCard {
            objectName: "bookStatusKey"
            Layout.fillWidth: true
            controller: controller
        }
        PartiesPeriodRow {
            Layout.fillWidth: true
            controller: controller
        }
        PartiesSearchRow {
            Layout.fillWidth: true
            controller: controller
            onSortRequested: sortSheet.open()
        }
        PartyFilterChips {
            id: partyChips
            Layout.fillWidth: true
            visible: controller.sortApplied && partyChips.anyChip
            controller: controller
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                objectName: "partiesBusy"
                anchors.centerIn: parent
                running: controller.busy
                visible: controller.busy
            }
            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width
                visible: !controller.busy && controller.listMessage.length > 0
                Image {
                    objectName: "searchingPicture"
                    visible: controller.listPicture
                    Layout.alignment: Qt.AlignHCenter
                    source: "qrc:/assets/images/searching.svg"
                    sourceSize.width: 150
                    sourceSize.height: 150
                }
                Label {
                    objectName: "partiesMessage"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: controller.listMessage
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
            }
            ListView {
                id: list
                objectName: "partyList"
                anchors.fill: parent
                visible: !controller.busy && controller.listMessage.length === 0
                clip: true
                model: controller.parties
                footer: Item { width: 1; height: 72 }
                delegate: PartyListItem {
                    width: ListView.view.width
                    currency: SignedInUser.activeBookCurrencyKind
                    onTapped: partyId => page.openParty(controller.partyOf(partyId), false)
                }
            }
        }
    }

    FilledButton {
        objectName: "newPartyButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 16
        text: "طرف حساب جدید"
        onClicked: controller.requestNewParty()
    }

    PartiesSortSheet { id: sortSheet; controller: controller }
    NewPartySheet { id: newPartySheet; controller: controller }
    CoachMarks {
        id: coachMarks
        objectName: "partiesCoachMarks"
        onFinished: {
            // Read before the menu's request, which is the store's next state.
            const afterNewBook = page.openNewPartySheet
            SignedInUser.requestMenuTutorial()
            if (afterNewBook)
                newPartySheet.open()
        }
    }
}
