import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// One bank account as the store holds it (followed by id), with its
// deposits and withdrawals. Its controller, shared with the entry form and
// the sheets opened here, puts every accepted change in the store.
Page {
    id: screen
    objectName: "BankAccountPage"
    required property string accountId

    readonly property BankController controller: BankController {
        accountId: screen.accountId
        onTransactionsLoadFailed: Ui.showTopMessage("خطا در دریافت لیست تراکنش ها", Enums.MySnackbarType.error)
        onFailed: message => Ui.showTopMessage(message, Enums.MySnackbarType.error)
        onTransactionDeleted: Ui.showTopMessage("با موفقیت حذف شد", Enums.MySnackbarType.success)
        onAccountDeleted: {
            Ui.showTopMessage("با موفقیت حذف شد", Enums.MySnackbarType.success)
            Routes.close(screen)
        }
    }
    readonly property bankAccount account: controller.account
    readonly property alias editSheet: editSheet
    readonly property alias transactionSheet: transactionSheet

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: screen.account.name
        onBack: Routes.close(screen)
        ToolButton {
            objectName: "editAccount"
            Accessible.name: "ویرایش"
            icon.source: "qrc:/assets/images/edit.svg"
            icon.color: Theme.appBarForeground
            onClicked: editSheet.open()
        }
        ToolButton {
            objectName: "deleteAccount"
            Accessible.name: "حذف"
            icon.source: "qrc:/assets/images/trash.svg"
            icon.color: Theme.appBarForeground
            onClicked: Ui.showConfirmDialog(screen, screen.account.name, "حذف شود؟", null,
                                            () => screen.controller.deleteAccount(screen.accountId))
        }
    }

    Component.onCompleted: controller.loadTransactions(accountId)

    function openForm(direction) {
        Routes.open("bankTransactionForm", { controller: screen.controller, account: screen.account, direction: direction })
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        BankSummaryCard {
            objectName: "accountBalanceCard"
            Layout.fillWidth: true
            label: "نقدینگی حساب: "
            balance: screen.controller.balance
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: Theme.card
            border.color: Theme.divider
            Label {
                objectName: "noTransactions"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: list.count === 0
                text: "هنوز تراکنشی ثبت نشده است"
                font: Theme.mediumBody
                color: Theme.surfaceTextVariant
            }
            ListView {
                id: list
                objectName: "transactionList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: screen.controller.transactions
                delegate: Column {
                    id: row
                    required property string transactionId
                    required property double cost
                    required property int ioType
                    required property var type
                    required property var accountPartyName
                    required property var bookName
                    required property var dateText
                    required property var transaction
                    width: ListView.view.width
                    BankTransactionTile {
                        width: parent.width
                        transactionId: row.transactionId
                        cost: row.cost
                        ioType: row.ioType
                        type: row.type
                        accountPartyName: row.accountPartyName
                        bookName: row.bookName
                        dateText: row.dateText
                        onClicked: screen.transactionSheet.show(row.transaction, row.ioType, row.cost)
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.divider }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FilledButton {
                objectName: "depositButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "واریز"
                fillColor: Theme.green
                onClicked: screen.openForm(Enums.BankTransactionType.income)
            }
            FilledButton {
                objectName: "withdrawButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "برداشت"
                fillColor: Theme.red
                onClicked: screen.openForm(Enums.BankTransactionType.outcome)
            }
        }
    }

    // Only once the page is on top: an overlay asked for while the page was
    // still on its way in would show after the load had already ended.
    LoadingOverlay { busy: screen.controller.busy && screen.StackView.status === StackView.Active }

    BankAccountEditSheet {
        id: editSheet
        controller: screen.controller
        account: screen.account
    }
    BankTransactionSheet {
        id: transactionSheet
        controller: screen.controller
        accountName: screen.account.name
    }
}
