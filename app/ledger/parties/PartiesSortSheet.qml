import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// Sorts and filters the page's list: works on copies of the last sort and
// flags; only "تایید" sends them.
BottomSheet {
    id: sheet
    objectName: "partiesSortSheet"
    required property PartiesController controller
    property int sortType: Enums.ListSortType.newest
    property bool settled: false
    property bool creditors: false
    property bool debtors: false

    title: "مرتب سازی و فیلتر"
    onAboutToShow: {
        sheet.sortType = sheet.controller.sortType
        sheet.settled = sheet.controller.showSettled
        sheet.creditors = sheet.controller.showCreditors
        sheet.debtors = sheet.controller.showDebtors
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight + 24
        radius: 10
        border.color: Theme.chipBorder
        ColumnLayout {
            id: box
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            Label { textFormat: Text.PlainText; text: "نمایش : "; font: Theme.mediumBody }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                PartyChip {
                    objectName: "showCreditors"; text: "طلبکاران"
                    checked: sheet.creditors; onClicked: sheet.creditors = !sheet.creditors
                }
                PartyChip {
                    objectName: "showDebtors"; text: "بدهکاران"
                    checked: sheet.debtors; onClicked: sheet.debtors = !sheet.debtors
                }
                PartyChip {
                    objectName: "showSettled"; text: "تسویه"
                    checked: sheet.settled; onClicked: sheet.settled = !sheet.settled
                }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }
            Label { textFormat: Text.PlainText; text: "مرتب سازی براساس : "; font: Theme.mediumBody }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: [
                        { text: "جدیدترین", sort: Enums.ListSortType.newest, name: "sortNewest" },
                        { text: "قدیمی ترین", sort: Enums.ListSortType.oldest, name: "sortOldest" },
                        { text: "حروف الفبا (آ-ی)", sort: Enums.ListSortType.alphabetic, name: "sortAlphabetic" },
                        { text: "کمترین مبلغ", sort: Enums.ListSortType.lowestCost, name: "sortLowestCost" },
                        { text: "بیشترین مبلغ", sort: Enums.ListSortType.highestCost, name: "sortHighestCost" }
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
        objectName: "sortConfirm"
        Layout.fillWidth: true
        text: "تایید"
        onClicked: {
            sheet.close()
            sheet.controller.sortFilter(sheet.sortType, sheet.settled, sheet.creditors, sheet.debtors)
        }
    }
}
