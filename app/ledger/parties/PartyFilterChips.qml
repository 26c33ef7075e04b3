import QtQuick
import Nilar

// The last sort and filters as removable chips; removing one sorts and
// filters the page's list again without it.
Flow {
    id: chips
    required property PartiesController controller
    // Whether a chip is left: without one the row takes no room.
    readonly property bool anyChip: controller.sortLabel !== "جدیدترین" || controller.showSettled
                                    || controller.showDebtors || controller.showCreditors
    spacing: 6

    function resend(sortType: int, settled: bool, creditors: bool, debtors: bool) {
        controller.sortFilter(sortType, settled, creditors, debtors)
    }

    PartyChip {
        visible: chips.controller.sortLabel !== "جدیدترین"
        objectName: "removeSort"
        removable: true
        text: chips.controller.sortLabel
        onClicked: chips.resend(Enums.ListSortType.newest, chips.controller.showSettled,
                                chips.controller.showCreditors, chips.controller.showDebtors)
    }
    PartyChip {
        visible: chips.controller.showSettled
        objectName: "removeSettled"
        removable: true
        text: "تسویه"
        onClicked: chips.resend(chips.controller.sortType, false, chips.controller.showCreditors,
                                chips.controller.showDebtors)
    }
    PartyChip {
        visible: chips.controller.showDebtors
        objectName: "removeDebtors"
        removable: true
        text: "بدهکاران"
        onClicked: chips.resend(chips.controller.sortType, chips.controller.showSettled,
                                chips.controller.showCreditors, false)
    }
    PartyChip {
        visible: chips.controller.showCreditors
        objectName: "removeCreditors"
        removable: true
        text: "طلبکاران"
        onClicked: chips.resend(chips.controller.sortType, chips.controller.showSettled, false,
                                chips.controller.showDebtors)
    }
}
