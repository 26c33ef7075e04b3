#!/usr/bin/env bash
# check-text-format passes on the tree as it is, and fails, naming the line,
# on a copy with a Text or a Label that does not say its format: one on
# several lines, one on a single line, and one whose only textFormat belongs
# to a child. Markup around escaped data, with its format said, passes.
check=check-text-format.sh
source "$(dirname "$0")/refuses.sh"

sample() { printf '%s\n' "$@" >core/Sample.qml; }

refuses "a Label on several lines" \
    'sample "Item {" "    Label {" "        text: party.name // textFormat: Text.PlainText" "    }" "}"' \
    'core/Sample.qml:2:'
refuses "a Text on one line" \
    'sample "Item {" "    Text { text: \"{ textFormat: }\"; color: Theme.bodyColor }" "}"' \
    'core/Sample.qml:2:'
refuses "a Text whose child says a format" \
    'sample "Item {" "    Text {" "        text: note" "        Label { textFormat: Text.PlainText; text: name }" "    }" "}"' \
    'core/Sample.qml:2:'

rm -rf "$work/app"
cp -r "$root/app" "$work/app"
(cd "$work/app" && sample 'Item {' '    delegate: Text { textFormat: Text.PlainText; text: name }' '    Label {' \
    '        textFormat: Text.StyledText' '        text: "<b>" + Ui.asMarkup(name) + "</b>"' '    }' '}')
bash "$root/scripts/$check" "$work/app" >/dev/null
echo "check-text-format-catches: every Text or Label without a format fails the check"
