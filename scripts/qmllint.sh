#!/usr/bin/env bash
# Lints every QML file of the app's module against the built module
# (qmllint needs its type information: pass the build's qml directory).
# Fails on any warning and on a colour written in a file; .qmllint.ini at
# the top says which categories are off.
set -euo pipefail
qml_dir=${1:?usage: qmllint.sh <build>/qml}
cd "$(dirname "$0")/.."
qmllint=${QMLLINT:-/usr/lib/qt6/bin/qmllint}
mapfile -t files < <(git ls-files -- 'app/*.qml')
# Colours are named in Theme (app/core/theme): none is written in a screen.
if grep -nE '"#[0-9A-Fa-f]{3,8}"|Qt\.rgba\(' "${files[@]}"; then
    echo "qmllint: colour literals above; take them from Theme" >&2
    exit 1
fi
"$qmllint" -I "$qml_dir" "${files[@]}"
echo "qmllint: ${#files[@]} files without warnings"
