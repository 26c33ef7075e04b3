#!/usr/bin/env bash
# Every Text and Label of the app says how its text is read. Left out, Qt
# guesses from the string, so a name or a message that looks like markup is
# drawn formatted (and may even fetch an image): what shows data must be
# Text.PlainText, and markup around data escapes the data first (Ui.asMarkup).
# Fails, naming the line, on a Text or Label with no textFormat of its own.
# Usage: check-text-format.sh [app directory], this tree's app/ by default.
set -euo pipefail
cd "${1:-$(dirname "$0")/../app}"
mapfile -t files < <(find . -name '*.qml' | sort)
awk '
FNR == 1 { depth = 0 }
{
    s = $0
    gsub(/"([^"\\]|\\.)*"/, "\"\"", s)
    gsub(/'"'"'([^'"'"'\\]|\\.)*'"'"'/, "\"\"", s)
    sub(/\/\/.*/, "", s)
    before = ""
    while (match(s, /[{}]|textFormat[ \t]*:/)) {
        token = substr(s, RSTART, RLENGTH)
        before = before substr(s, 1, RSTART - 1)
        s = substr(s, RSTART + RLENGTH)
        if (token == "{") {
            depth++
            isText[depth] = (before ~ /(^|[^A-Za-z0-9_.])(Text|Label)[ \t]*$/)
            where[depth] = FILENAME ":" FNR
            found[depth] = 0
            before = ""
        } else if (token == "}") {
            if (depth > 0 && isText[depth] && !found[depth]) {
                sub(/^\.\//, "", where[depth])
                print where[depth] ": a Text or Label with no textFormat"
                bad = 1
            }
            if (depth > 0) depth--
            before = ""
        } else if (depth > 0) {
            found[depth] = 1
        }
    }
}
END { exit bad }
' "${files[@]}" || {
    echo "check-text-format: say textFormat on the lines above (Text.PlainText for data)" >&2
    exit 1
}
echo "check-text-format: ${#files[@]} files, every Text and Label says its format"
