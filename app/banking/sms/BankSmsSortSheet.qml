import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Sorts and filters the loaded notices: works on copies of the last sort
// and switches; only "تایید" sends them.
BottomSheet {
    id: sheet
    objectName: "bankSmsSortSheet"
    required property BankSmsController controller
    property int sortType: Enums.BankSmsListSortType.newest
    property bool deposits: true
    property bool withdrawals: true

    title: "مرتب سازی و فیلتر"
    onAboutToShow: {
        sheet.sortType = sheet.controller.sortType
        sheet.deposits = sheet.controller.showDeposits
        sheet.withdrawals = sheet.controller.showWithdrawals
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight + 24
        radius: 10
        color: "transparent"
        border.color: Theme.chipBorder
        ColumnLayout {
            id: box
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Label { textFormat: Text.PlainText; text: "نمایش : "; font: Theme.mediumBody; height: 34; verticalAlignment: Text.AlignVCenter }
                PartyChip {
                    objectName: "showDeposits"; text: "واریز"
                    checked: sheet.deposits; onClicked: sheet.deposits = !sheet.deposits
                }
                PartyChip {
                    objectName: "showWithdrawals"; text: "برداشت"
                    checked: sheet.withdrawals; onClicked: sheet.withdrawals = !sheet.withdrawals
                }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }
            Label { textFormat: Text.PlainText; text: "مرتب سازی براساس : "; font: Theme.mediumBody }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: [
                        { text: "جدیدترین", sort: Enums.BankSmsListSortType.newest, name: "sortNewest" },
                        { text: "قدیمی ترین", sort: Enums.BankSmsListSortType.oldest, name: "sortOldest" },
                        { text: "کمترین مبلغ", sort: Enums.BankSmsListSortType.lowestCost, name: "sortLowestCost" },
                        { text: "بیشترین مبلغ", sort: Enums.BankSmsListSortType.highestCost, name: "sortHighestCost" }
                    ]
                    delegate: PartyChip {
                        id: choice
                        required property var modelData
                        objectName: choice.modelData.name
                        text: choice.modelData.text
                        checked: sheet.sortType === choice.modelData.sort
                        onClicked: sheet.sortType = choice.modelData.sort
                    }
                }
            }
        }
    }
    FilledButton {
        objectName: "bankSmsSortConfirm"
        Layout.fillWidth: true
        text: "تایید"
        onClicked: {
            sheet.close()
            sheet.controller.sortFilter(sheet.sortType, sheet.deposits, sheet.withdrawals)
        }
    }
}
