#!/usr/bin/env bash
# check-layers passes on the tree as it is, and fails, naming the line, on a
# copy with one use the layers forbid: an include or a QML type name of a
# feature that the table does not let the user reach, or core naming a
# feature.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$root/scripts/check-layers.sh" "$root/app" >/dev/null

# what the copy has, the edit made in it, the line the failure must name
refuses() {
    rm -rf "$work/app"
    cp -r "$root/app" "$work/app"
    (cd "$work/app" && eval "$2")
    local out
    if out=$(bash "$root/scripts/check-layers.sh" "$work/app" 2>&1); then
        echo "check-layers passed with $1" >&2
        exit 1
    fi
    if ! grep -qE "$3" <<<"$out"; then
        echo "check-layers failed with $1 but did not name $3:" >&2
        echo "$out" >&2
        exit 1
    fi
}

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
echo "check-layers-catches: every forbidden use fails the check"
