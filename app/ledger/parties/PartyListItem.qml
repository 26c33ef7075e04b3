import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Nilar

// One party of the list: its status picture, "از" / "به" / "با" and its
// name, the status text and the amount in the book's currency, all in the
// status colour. The whole row is tappable.
ItemDelegate {
    id: item
    required property string partyId
    required property string name
    required property int status
    required property double amount
    property int currency: Enums.BookCurrency.rial
    signal tapped(string partyId)

    readonly property bool isDebtor: status === Enums.AccountPartyStatus.debtor
    readonly property bool isCreditor: status === Enums.AccountPartyStatus.creditor
    readonly property color tint: Theme.statusColor(status)

    objectName: "party-" + partyId
    padding: 12
    onClicked: item.tapped(item.partyId)

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: Theme.withAlpha(item.tint, 0.05)
            IconImage {
                anchors.centerIn: parent
                sourceSize.width: 24
                sourceSize.height: 24
                color: item.tint
                source: item.isDebtor ? "qrc:/assets/images/creditor.svg"
                    : item.isCreditor ? "qrc:/assets/images/debtor.svg" : "qrc:/assets/images/balance.svg"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "partyTitle"
                Layout.fillWidth: true
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                text: (item.isDebtor ? "از" : item.isCreditor ? "به" : "با") + "  " + Format.isolated(item.name)
                font: Theme.mediumTitle
                color: Theme.titleColor
            }
            Label {
                objectName: "partyStatus"
                textFormat: Text.PlainText
                text: item.isDebtor ? "طلبکار هستید" : item.isCreditor ? "بدهکار هستید" : "تسویه هستید"
                font: Theme.smallBody
                color: Theme.surfaceTextVariant
            }
        }
        Label {
            objectName: "partyAmount"
            textFormat: Text.PlainText
            text: Format.formatAmount(item.amount) + " "
                + (item.currency === Enums.BookCurrency.toman ? "تومان" : "ریال")
            font.family: Theme.fontFamily
            font.pointSize: 13
            color: item.tint
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
