#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# As root it runs apt-get; otherwise it prints the apt-get line to run.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6network6 libgl-dev libssl-dev
  qt6-svg-dev libqt6svg6 qt6-translations-l10n libwmf-dev
  libfreetype-dev libpng-dev libjpeg-dev libexpat1-dev libbrotli-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev libfreexl-dev libzip-dev
  clang clang-format
  fonts-wqy-zenhei fonts-dejavu-core fontconfig
  util-linux iproute2 python3 openssl
  xvfb xauth x11-apps imagemagick
  libreoffice-writer-nogui libreoffice-calc-nogui
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
