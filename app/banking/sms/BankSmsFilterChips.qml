import QtQuick
import Nilar

// The last sort and switches as removable chips; removing one sorts and
// filters the loaded list again without it.
Flow {
    id: chips
    required property BankSmsController controller
    // Whether a chip is left: without one the row takes no room.
    readonly property bool anyChip: controller.sortLabel !== "جدیدترین" || controller.showDeposits
                                    || controller.showWithdrawals
    spacing: 6

    PartyChip {
        visible: chips.controller.sortLabel !== "جدیدترین"
        objectName: "removeSmsSort"
        removable: true
        text: chips.controller.sortLabel
        onClicked: chips.controller.sortFilter(Enums.BankSmsListSortType.newest, chips.controller.showDeposits,
                                               chips.controller.showWithdrawals)
    }
    PartyChip {
        visible: chips.controller.showDeposits
        objectName: "removeDeposits"
        removable: true
        text: "واریز"
        onClicked: chips.controller.sortFilter(chips.controller.sortType, false, chips.controller.showWithdrawals)
    }
    PartyChip {
        visible: chips.controller.showWithdrawals
        objectName: "removeWithdrawals"
        removable: true
        text: "برداشت"
        onClicked: chips.controller.sortFilter(chips.controller.sortType, chips.controller.showDeposits, false)
    }
}
