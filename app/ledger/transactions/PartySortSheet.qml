import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

// The sort and the kind filters of the party's entries. It keeps its own
// copy of the choice, starting from what the page passed, and hands it back
// on "تایید".
BottomSheet {
    id: sheet
    property int sortType: Enums.ListSortType.newest
    property var flags: ({ showPayments: false, showReceipts: false, showPurchases: false, showSales: false })
    signal confirmed(int sortType, bool showReceipts, bool showPayments, bool showSales, bool showPurchases)

    title: "مرتب سازی و فیلتر"
    headerColor: Theme.peach
    titleFont: Theme.smallTitle
    bodyPadding: 12

    OutlinedCard {
        Layout.fillWidth: true
        innerPadding: 10
        ColumnLayout {
            width: parent.width
            Text { textFormat: Text.PlainText; text: "نمایش : "; font: Theme.mediumBody; color: Theme.bodyColor }
            Flow {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: [["پرداختی", "showPayments"], ["دریافتی", "showReceipts"],
                            ["فاکتور خرید", "showPurchases"], ["فاکتور فروش", "showSales"]]
                    delegate: PartyChip {
                        id: filter
                        required property var modelData
                        objectName: "chip-" + filter.modelData[1]
                        text: filter.modelData[0]
                        font.bold: true
                        checked: sheet.flags[filter.modelData[1]] === true
                        onClicked: {
                            const next = Object.assign({}, sheet.flags)
                            next[filter.modelData[1]] = !filter.checked
                            sheet.flags = next
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }
            Text { textFormat: Text.PlainText; text: "مرتب سازی براساس : "; font: Theme.mediumBody; color: Theme.bodyColor }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [["جدیدترین", Enums.ListSortType.newest], ["قدیمی ترین", Enums.ListSortType.oldest],
                            ["کمترین مبلغ", Enums.ListSortType.lowestCost], ["بیشترین مبلغ", Enums.ListSortType.highestCost]]
                    delegate: PartyChip {
                        id: choice
                        required property var modelData
                        objectName: "sort-" + choice.modelData[1]
                        text: choice.modelData[0]
                        checked: sheet.sortType === choice.modelData[1]
                        onClicked: sheet.sortType = choice.modelData[1]
                    }
                }
            }
        }
    }
    FilledButton {
        objectName: "sortConfirm"
        Layout.fillWidth: true
        text: "تایید"
        onClicked: sheet.confirmed(sheet.sortType, sheet.flags.showReceipts, sheet.flags.showPayments,
                                   sheet.flags.showSales, sheet.flags.showPurchases)
    }
}
