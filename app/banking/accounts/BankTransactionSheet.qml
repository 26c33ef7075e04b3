import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One deposit or withdrawal in full, with its delete button. The delete asks
// first, warning that the party's entry goes too when there is one.
BottomSheet {
    id: sheet
    objectName: "bankTransactionSheet"
    required property BankController controller
    property bankTransaction transaction
    property string accountName
    // From the list's row: the record's direction and amount do not read in QML.
    property bool income: false
    property double cost: 0
    readonly property bool hasParty: transaction.accountPartyName !== undefined
                                     && transaction.accountPartyName.length > 0

    bodyPadding: 0

    function show(record: bankTransaction, ioType: int, amount: double) {
        transaction = record
        cost = amount
        income = ioType === Enums.BankTransactionType.income
        open()
    }
    function askDelete() {
        const message = sheet.hasParty
            ? "در صورت حذف این تراکنش مبلغ مربوط به " + Format.isolated(sheet.transaction.accountPartyName) + " نیز حذف خواهد شد.\n \n"
            : ""
        Ui.showConfirmDialog(sheet.contentItem, message, "آیا از حذف این تراکنش اطمینان دارید؟", null,
                             () => sheet.controller.deleteTransaction(sheet.transaction.bank, sheet.transaction.id))
    }

    Connections {
        target: sheet.controller
        enabled: sheet.opened
        function onTransactionDeleted() { sheet.close() }
    }

    ColumnLayout {
        width: sheet.width
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 52
            color: sheet.income ? Theme.teal : Theme.withAlpha(Theme.red, 0.9)
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                ToolButton {
                    objectName: "closeTransaction"
                    Accessible.name: "بستن"
                    icon.source: "qrc:/assets/images/close.svg"
                    icon.color: Theme.primaryText
                    onClicked: sheet.close()
                }
                Label {
                    objectName: "transactionSheetTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: "جزئیات  " + (sheet.income ? "واریز به " : "برداشت از ") + Format.isolated(sheet.accountName)
                    font: Theme.smallTitle
                    color: Theme.primaryText
                }
                ToolButton {
                    objectName: "deleteTransaction"
                    Accessible.name: "حذف"
                    icon.source: "qrc:/assets/images/trash.svg"
                    icon.color: Theme.primaryText
                    onClicked: sheet.askDelete()
                }
            }
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: amount.implicitWidth + 32
            implicitHeight: amount.implicitHeight + 16
            radius: 10
            color: Theme.pageBackground
            Label {
                id: amount
                objectName: "transactionSheetAmount"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: Format.formatAmount(sheet.cost) + " ریال"
                font: Theme.mediumTitle
                color: sheet.income ? Theme.green : Theme.red
            }
        }
        Label {
            objectName: "counterpartyCaption"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            // A long party and book name wraps under itself.
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: sheet.hasParty
                  ? (sheet.income ? "دریافت از " : "پرداخت به ") + Format.isolated(sheet.transaction.accountPartyName) + " ("
                    + Format.isolated(sheet.transaction.bookName !== undefined ? sheet.transaction.bookName : "") + ")"
                  : (sheet.income ? "واریز" : "برداشت")
            font: Theme.mediumBody
            color: Theme.bodyColor
        }
        OutlinedCard {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 16
            implicitHeight: lines.implicitHeight + 2 * innerPadding
            ColumnLayout {
                id: lines
                width: parent.width
                spacing: 6
                DetailLine {
                    objectName: "transactionSheetDate"
                    Layout.fillWidth: true
                    icon: "qrc:/assets/images/calendar.svg"
                    text: (sheet.transaction.dateText !== undefined ? sheet.transaction.dateText : "")
                          + " - ساعت " + (sheet.transaction.timeText !== undefined ? sheet.transaction.timeText : "")
                    font: Theme.mediumBody
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
                Label {
                    objectName: "transactionSheetKind"
                    textFormat: Text.PlainText
                    text: "نوع " + (sheet.income ? "واریز" : "برداشت") + " : "
                          + (sheet.transaction.type !== undefined ? sheet.transaction.type : "سایر")
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "توضیحات : " + Format.isolated(sheet.transaction.description !== undefined ? sheet.transaction.description : "")
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.mediumBody
                    color: Theme.bodyColor
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
                RowLayout {
                    Label { textFormat: Text.PlainText; text: "تصویر ضمیمه "; font: Theme.mediumBody; color: Theme.bodyColor }
                    Image {
                        objectName: "transactionSheetImage"
                        visible: sheet.transaction.imageId !== undefined
                        Layout.preferredWidth: 56
                        Layout.preferredHeight: 56
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        source: visible ? "image://attachments/transaction/" + sheet.transaction.imageId
                                          + (sheet.transaction.imageType !== undefined ? sheet.transaction.imageType : ".jpg")
                                        : ""
                    }
                }
            }
        }
    }
}
