# Sourced by the tests that hold a check of the tree to failing: `refuses`
# runs the check on a copy of app/ with one edit, and fails unless the check
# fails and names the line. Set `check` to the script first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# what the copy has, the edit made in it, the line the failure must name
refuses() {
    rm -rf "$work/app"
    cp -r "$root/app" "$work/app"
    (cd "$work/app" && eval "$2")
    local out
    if out=$(bash "$root/scripts/$check" "$work/app" 2>&1); then
        echo "$check passed with $1" >&2
        exit 1
    fi
    if ! grep -qE "$3" <<<"$out"; then
        echo "$check failed with $1 but did not name $3:" >&2
        echo "$out" >&2
        exit 1
    fi
}

bash "$root/scripts/$check" "$root/app" >/dev/null
