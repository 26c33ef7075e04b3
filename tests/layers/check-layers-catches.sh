#!/usr/bin/env bash
# check-layers passes on the tree as it is, and fails, naming the line, on a
# copy with one use the layers forbid: an include or a QML type name of a
# feature that the table does not let the user reach, or core naming a
# feature, by an include or in its QML.
check=check-layers.sh
source "$(dirname "$0")/refuses.sh"

refuses "banking including a ledger header" \
    'sed -i "1a #include \"ledger/transactions/TransactionsController.h\"" banking/accounts/BankController.cpp' \
    'banking/accounts/BankController.cpp:2:'
refuses "goods naming a ledger QML type" \
    'sed -i "s/property EntryRecorder controller/property TransactionsController controller/" goods/invoice/InvoicePage.qml' \
    'goods/invoice/InvoicePage.qml:[0-9]+: TransactionsController'
refuses "the entries naming a screen of the party page" \
    'echo "PartyStatusCard {}" >> ledger/transactions/AmountsListItem.qml' \
    'ledger/transactions/AmountsListItem.qml:[0-9]+: PartyStatusCard'
refuses "core including a feature" \
    'sed -i "1a #include \"goods/invoice/InvoiceForm.h\"" core/entries/EntryForm.cpp' \
    'core/entries/EntryForm.cpp:2:'
refuses "core QML naming a feature's QML type" \
    'sed -i "s/^}\$/    WarehousePage {}\\n}/" core/ui/AppBar.qml' \
    'core/ui/AppBar.qml:[0-9]+: WarehousePage'
refuses "core QML naming a type a feature registers from C++" \
    'echo "DocumentActions {}" >> core/ui/ListDivider.qml' \
    'core/ui/ListDivider.qml:[0-9]+: DocumentActions'
echo "check-layers-catches: every forbidden use fails the check"
