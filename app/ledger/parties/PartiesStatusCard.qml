import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The page's sums for its period: the net and the book's status, or, with
// the separate switch on, the claim and debt lines apart.
Rectangle {
    id: card
    required property PartiesController controller
    readonly property bool hasBook: SignedInUser.hasActiveBook

    function amountText(rial: double): string {
        return Format.formatBookAmount(SignedInUser.activeBookCurrencyKind, rial)
    }
    function lineText(rial: double): string {
        return (hasBook ? amountText(rial) : "مبلغی ثبت نشده") + " " + (hasBook ? SignedInUser.activeBookCurrency : "")
    }

    implicitHeight: content.implicitHeight + 24
    radius: 12
    color: Theme.card
    border.color: Theme.divider

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6

        ColumnLayout {
            visible: !card.controller.separateSums
            Layout.fillWidth: true
            RowLayout {
                Label { textFormat: Text.PlainText; text: "وضعیت :"; font: Theme.mediumBody; color: Theme.bodyColor }
                Label {
                    objectName: "statusNet"
                    textFormat: Text.PlainText
                    text: card.hasBook ? card.amountText(card.controller.net) : "مبلغی ثبت نشده"
                    font: Theme.mediumTitle
                    color: Theme.blue
                }
                Label {
                    textFormat: Text.PlainText
                    visible: card.hasBook
                    text: SignedInUser.activeBookCurrency
                    font: Theme.mediumBody
                    color: Theme.blue
                }
            }
            Label {
                objectName: "statusText"
                textFormat: Text.PlainText
                readonly property int status: card.controller.summaryStatus
                text: status === Enums.BookStatus.debtor ? "بدهکار هستید"
                    : status === Enums.BookStatus.creditor ? "طلبکار\u200c هستید" : "تسویه"
                font.family: Theme.fontFamily
                font.bold: true
                color: Theme.bookStatusColor(status)
            }
        }

        RowLayout {
            visible: card.controller.separateSums
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; objectName: "claimLine"; text: card.lineText(card.controller.claimLine); color: Theme.red; font: Theme.mediumBody }
            Item { Layout.fillWidth: true }
            Label { textFormat: Text.PlainText; text: "طلبکار"; color: Theme.red; font: Theme.mediumBody }
        }
        Rectangle {
            visible: card.controller.separateSums
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.lightLine
        }
        RowLayout {
            visible: card.controller.separateSums
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; objectName: "debtLine"; text: card.lineText(card.controller.debtLine); color: Theme.green; font: Theme.mediumBody }
            Item { Layout.fillWidth: true }
            Label { textFormat: Text.PlainText; text: "بدهکار"; color: Theme.green; font: Theme.mediumBody }
        }
    }
}
