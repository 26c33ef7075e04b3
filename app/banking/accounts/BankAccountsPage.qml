import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The user's bank accounts with their total, from the store. An account's
// page and the new-account page put their changes in the store themselves;
// this page follows it.
Page {
    id: page
    objectName: "BankAccountsPage"
    readonly property real newAccountHeight: newAccount.height

    background: Rectangle { color: Theme.pageBackground }

    // Only the total: the accounts and their changes are the store's.
    BankController { id: totals }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        BankSummaryCard {
            objectName: "banksTotal"
            Layout.fillWidth: true
            label: "مجموع:"
            balance: totals.totalBalance
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 16
            radius: 6
            color: Theme.alertLine
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                Label { textFormat: Text.PlainText; text: "حساب"; font: Theme.mediumLabel; color: Theme.labelText }
                Item { Layout.fillWidth: true }
                Label { textFormat: Text.PlainText; text: "موجودی"; font: Theme.mediumLabel; color: Theme.labelText }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: Theme.card
            border.color: Theme.divider
            Label {
                objectName: "noAccounts"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: list.count === 0
                text: "هنوز حسابی ثبت نشده"
                font: Theme.mediumBody
                color: Theme.surfaceTextVariant
            }
            ListView {
                id: list
                objectName: "accountList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: SignedInUser.bankAccounts
                // Room under the last row for the floating button.
                footer: Item { width: 1; height: 48 + page.newAccountHeight }
                delegate: Column {
                    id: row
                    required property int index
                    required property string accountId
                    required property string name
                    required property double balance
                    width: ListView.view.width
                    BankAccountTile {
                        width: parent.width
                        accountId: row.accountId
                        name: row.name
                        balance: row.balance
                        onTapped: tappedId => Routes.open("bankAccount", { accountId: tappedId })
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.divider }
                }
            }
        }
    }

    FilledButton {
        id: newAccount
        objectName: "newAccountButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 16
        text: "حساب جدید"
        icon.source: "qrc:/assets/images/add.svg"
        onClicked: Routes.open("newBankAccount", {})
    }
}
