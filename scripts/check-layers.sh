#!/usr/bin/env bash
# core/ is what every feature uses: it includes no feature and names no
# feature's file (a feature's screen is opened by the name the composition
# root registered). Fails, listing the lines, when it does.
set -euo pipefail
cd "$(dirname "$0")/.."
if git grep -nE '(ledger|goods|banking|composition)/' -- 'app/core'; then
    echo "check-layers: app/core names a feature above" >&2
    exit 1
fi
echo "check-layers: app/core names no feature"
