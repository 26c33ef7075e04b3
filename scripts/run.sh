#!/usr/bin/env bash
# Builds Nilar, starts the local reference service and opens the app on it.
# Without a display (no DISPLAY or WAYLAND_DISPLAY), or with --offscreen, the
# app runs on Qt's offscreen platform: it starts and works, nothing is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${NILAR_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${NILAR_BUILD_TYPE:-Debug} >/dev/null
cmake --build "$build" --parallel "$(nproc)"

if [ "${1:-}" = "--offscreen" ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  export QT_QPA_PLATFORM=offscreen
  echo "No display: running offscreen (QT_QPA_PLATFORM=offscreen). Stop with Ctrl+C."
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/nilar-service"
mkdir -p "$data"
port=${NILAR_SERVICE_PORT:-8787}
log="$data/service.log"
"$build/service/nilar-service" --host 127.0.0.1 --port "$port" --db "$data/nilar.sqlite" \
  --data "$data/files" > >(tee "$log") 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true' EXIT

for _ in $(seq 1 50); do
  grep -q NILAR_SERVICE_LISTENING "$log" 2>/dev/null && break
  kill -0 "$service" 2>/dev/null || { echo "the reference service did not start; see $log"; exit 1; }
  sleep 0.1
done
echo "Reference service on http://127.0.0.1:$port/ac/ (data in $data)."
echo "Sign-up verification codes appear in this terminal as NILAR_VERIFY_CODE lines."

export NILAR_API_BASE="http://127.0.0.1:$port/ac/"
"$build/runner/nilar"
