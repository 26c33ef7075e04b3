import QtQuick
import Nilar

// The active sort and kind filters of an entry list, while its list is the
// sorted one; each chip's close icon sends the sort again without it.
Flow {
    id: chips
    objectName: "filterChips"
    required property TransactionsController transactions
    readonly property TransactionsController c: transactions

    visible: c.sortApplied
    spacing: 4

    // Every setting as the last sort had it, with one reset.
    function resend(reset) {
        const s = { sortType: c.sortType, showReceipts: c.showReceipts, showPayments: c.showPayments,
                    showSales: c.showSales, showPurchases: c.showPurchases }
        s[reset] = reset === "sortType" ? Enums.ListSortType.newest : false
        c.sortFilter(s.sortType, s.showReceipts, s.showPayments, s.showSales, s.showPurchases)
    }

    Repeater {
        model: [
            { text: chips.c.sortLabel, on: chips.c.sortType !== Enums.ListSortType.newest, reset: "sortType" },
            { text: "پرداختی", on: chips.c.showPayments, reset: "showPayments" },
            { text: "دریافتی", on: chips.c.showReceipts, reset: "showReceipts" },
            { text: "فاکتور خرید", on: chips.c.showPurchases, reset: "showPurchases" },
            { text: "فاکتور فروش", on: chips.c.showSales, reset: "showSales" }
        ]
        delegate: PartyChip {
            required property var modelData
            visible: modelData.on
            text: modelData.text
            removable: true
            onClicked: chips.resend(modelData.reset)
        }
    }
}
