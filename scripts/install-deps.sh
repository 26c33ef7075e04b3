#!/usr/bin/env bash
# Installs the Debian packages Nilar needs to build, run and test, when they
# are missing. Safe to run again: it does nothing once everything is there.
set -euo pipefail

# build-essential's binutils brings ld.gold, which the programs link with.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-tools-dev libqt6sql6-sqlite libqt6svg6 libsqlite3-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-dialogs qml6-module-qtquick-shapes
  qml6-module-qtqml-models qml6-module-qttest qml6-module-qt-labs-platform
  qml6-module-qt-labs-folderlistmodel
  qml6-module-qtquick-shapes
  qcoro-qt6-dev qtkeychain-qt6-dev libcpp-httplib-dev libboost-dev libssl-dev
  libbenchmark-dev libsimdjson-dev qt6-translations-l10n qt6-l10n-tools
  clang libclang-rt-14-dev
  openssl poppler-utils xvfb xauth clang-format git ccache
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
