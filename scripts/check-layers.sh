#!/usr/bin/env bash
# The layers of app/. core/ is what every feature uses: it includes no
# feature, names no feature's file and no feature's QML type (a feature's
# screen is opened by the name the composition root registered).
# composition/ sits above everything.
# Between the features (app/<subsystem>/<feature>/) a use goes only along an
# edge of the table below, by a C++ include or by a QML type name (a
# feature's QML types are its .qml files and the C++ classes it registers
# with QML_ELEMENT or QML_NAMED_ELEMENT). Fails, listing the lines, on any
# other use: a shared piece belongs in core/.
# Usage: check-layers.sh [app directory], this tree's app/ by default.
set -euo pipefail
shopt -s nullglob
cd "${1:-$(dirname "$0")/../app}"

# user          used             what for
allowed='
ledger/home   ledger/books          the book switcher and the new-book page
ledger/home   ledger/parties        the parties page and its book-first dialog
ledger/home   ledger/transactions   the amounts page and the SMS page'"'"'s entry recorder
ledger/home   goods/commodities     the warehouse page
ledger/home   banking/accounts      the bank accounts page
ledger/home   banking/sms           the bank SMS page
ledger/party  ledger/parties        the parties repository
ledger/party  ledger/transactions   the entries of a party, their forms and sheets
ledger/party  goods/commodities     the shared commodity controller
ledger/party  goods/documents       the statement PDF and its save actions
ledger/party  goods/statement       the statement range sheet
ledger/parties ledger/transactions  the entries repository and the sort labels
ledger/transactions ledger/parties  the parties repository, for a party'"'"'s entries
ledger/transactions goods/invoice   the invoice line rules
ledger/transactions goods/documents the invoice PDF and its save actions
ledger/transactions banking/accounts the bank repository of the entry forms
ledger/transactions banking/sms     the recorded bank notices of an entry
goods/invoice goods/commodities     the commodities an invoice picks
goods/invoice goods/documents       the invoice PDF
banking/accounts banking/sms        the recorded bank notices of a bank entry
'

status=0

if grep -rnE '(ledger|goods|banking|composition)/' core; then
    echo "check-layers: core/ names a feature above" >&2
    status=1
fi
if grep -rnE '^#include "composition/' ledger goods banking; then
    echo "check-layers: a feature includes the composition root" >&2
    status=1
fi

features=$(find ledger goods banking -mindepth 1 -maxdepth 1 -type d | sort)

# The QML types each feature defines, one "type feature" a line.
types=$(for feature in $features; do
    for file in "$feature"/*.qml; do
        echo "$(basename "$file" .qml) $feature"
    done
    cat /dev/null "$feature"/*.h | awk -v f="$feature" '
        /^(class|struct) [A-Za-z_]+/ { name = $2 }
        /QML_ELEMENT/ { print name " " f }
        /QML_NAMED_ELEMENT\(/ { s = $0; sub(/.*QML_NAMED_ELEMENT\(/, "", s); sub(/\).*/, "", s); print s " " f }'
done)

# "user used file:line: Type" for each QML type of another feature that a
# QML file names: the words of its code, strings and comments left out,
# against the types.
qmlUses() {
    { sed -E 's#"[^"]*"##g; s#//.*$##' "$2" | grep -noE '\b[A-Z][A-Za-z0-9_]*\b' || true; } \
        | awk -v f="$1" -v file="$2" -v types="$types" '
            BEGIN { n = split(types, t, "\n"); for (i = 1; i <= n; i++) { split(t[i], p, " "); owner[p[1]] = p[2] } }
            { split($0, p, ":"); if ((p[2] in owner) && owner[p[2]] != f) print f " " owner[p[2]] " " file ":" p[1] ": " p[2] }'
}

# core/'s QML names no feature's type either: nothing below a feature may
# reach up into it.
coreUses=$(find core -name '*.qml' | sort | while read -r file; do qmlUses core "$file"; done)
if [ -n "$coreUses" ]; then
    echo "$coreUses"
    echo "check-layers: core/ names a feature's QML type" >&2
    status=1
fi

# "user used where" for every use of one feature by another.
uses=$(for feature in $features; do
    { grep -nE '^#include "(ledger|goods|banking)/[^/]+/' /dev/null "$feature"/*.h "$feature"/*.cpp || true; } \
        | awk -v f="$feature" '{
            used = $0; sub(/^[^"]*"/, "", used); split(used, part, "/")
            used = part[1] "/" part[2]
            if (used != f) print f " " used " " $0 }'
    for file in "$feature"/*.qml; do
        qmlUses "$feature" "$file"
    done
done)

edges=$(echo "$allowed" | awk 'NF { print $1 " " $2 }')
bad=$(echo "$uses" | awk -v edges="$edges" '
    BEGIN { n = split(edges, e, "\n"); for (i = 1; i <= n; i++) ok[e[i]] = 1 }
    NF && !(($1 " " $2) in ok)')
if [ -n "$bad" ]; then
    echo "$bad"
    echo "check-layers: a feature uses another along no edge of the table" >&2
    status=1
fi

# An edge nothing uses any more is left in the table: say so.
echo "$edges" | while read -r user used; do
    if ! echo "$uses" | awk -v u="$user" -v d="$used" '$1 == u && $2 == d { found = 1 } END { exit !found }'; then
        echo "check-layers: no use of $used by $user is left; its edge can go"
    fi
done

[ "$status" -eq 0 ] && echo "check-layers: core/ names no feature; features use each other along the table"
exit "$status"
