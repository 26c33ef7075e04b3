import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Whom a notice's money came from or went to: the active book's parties.
BottomSheet {
    id: sheet
    objectName: "bankSmsPartyChooser"
    // The message chosen, as the page's list gave it.
    property var sms
    property bool deposit: false
    signal partyChosen(var message, string partyId)

    title: sheet.deposit ? "دریافت از ..." : "پرداخت به ..."
    height: Math.min(parent ? parent.height * 0.7 : 480, implicitHeight)

    function show(message: var, deposit: bool) {
        sheet.sms = message
        sheet.deposit = deposit
        open()
    }

    Label {
        objectName: "noPartyText"
        textFormat: Text.PlainText
        visible: parties.count === 0
        Layout.fillWidth: true
        Layout.margins: 24
        horizontalAlignment: Text.AlignHCenter
        text: "هنوز طرف حسابی ثبت نشده"
        font: Theme.mediumBody
        color: Theme.surfaceTextVariant
    }
    OutlinedCard {
        visible: parties.count > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: Math.min(parties.contentHeight + 16, 360)
        ListView {
            id: parties
            objectName: "chooserParties"
            anchors.fill: parent
            clip: true
            // The active book's parties; none without an active book.
            model: SignedInUser.hasActiveBook ? SignedInUser.parties : null
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string partyId
                required property string name
                objectName: "chooserParty_" + row.name
                width: ListView.view.width
                text: row.name
                font: Theme.mediumBody
                // The party's name as typed, never read as markup.
                contentItem: Text {
                    text: Format.isolated(row.text)
                    textFormat: Text.PlainText
                    font: row.font
                    color: row.enabled ? row.Material.foreground : row.Material.hintTextColor
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    sheet.close()
                    sheet.partyChosen(sheet.sms, row.partyId)
                }
                Rectangle {
                    visible: row.index > 0
                    width: parent.width
                    height: 1
                    color: Theme.divider
                }
            }
        }
    }
}
