#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need. Idempotent: apt runs only
# when something is missing.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ ccache pkg-config git dpkg-dev
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev libxkbcommon-dev
  libjpeg62-turbo-dev libmodbus-dev libxml2-dev libxml2-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick
  poppler-utils
  libqt6sql6-sqlite libqt6sql6-psql postgresql
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
