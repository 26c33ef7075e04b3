import QtQuick
import Nilar

// The active sort and kind filters of an entry list, while its list is the
// sorted one; each chip's close icon sends the sort again without it.
Flow {
    id: chips
    objectName: "filterChips"
    required property TransactionsController transactions
    readonly property TransactionsController c: transactions

    // Gone, with its room in the page, once no chip is left.
    visible: c.sortApplied && keys.some(isOn)
    spacing: 4

    readonly property var keys: ["sortType", "showPayments", "showReceipts", "showPurchases", "showSales"]

    // Every setting as the last sort had it, with one reset.
    function resend(reset) {
        const s = { sortType: c.sortType, showReceipts: c.showReceipts, showPayments: c.showPayments,
                    showSales: c.showSales, showPurchases: c.showPurchases }
        s[reset] = reset === "sortType" ? Enums.ListSortType.newest : false
        c.sortFilter(s.sortType, s.showReceipts, s.showPayments, s.showSales, s.showPurchases)
    }

    // Which chip shows, and its words; the chips themselves stay while the
    // settings change, so a chip is never rebuilt under a tap.
    function isOn(key) {
        switch (key) {
        case "sortType": return c.sortType !== Enums.ListSortType.newest
        case "showPayments": return c.showPayments
        case "showReceipts": return c.showReceipts
        case "showPurchases": return c.showPurchases
        case "showSales": return c.showSales
        }
        return false
    }
    function label(key) {
        switch (key) {
        case "sortType": return c.sortLabel
        case "showPayments": return "پرداختی"
        case "showReceipts": return "دریافتی"
        case "showPurchases": return "فاکتور خرید"
        case "showSales": return "فاکتور فروش"
        }
        return ""
    }

    Repeater {
        model: chips.keys
        delegate: PartyChip {
            required property string modelData
            visible: chips.isOn(modelData)
            text: chips.label(modelData)
            removable: true
            onClicked: chips.resend(modelData)
        }
    }
}
