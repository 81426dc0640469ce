#!/usr/bin/env bash
# Installs what building and testing Glyphary needs on Debian 12, as root.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git python3
    qt6-base-dev qt6-svg-dev qt6-l10n-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libpugixml-dev rapidjson-dev libcurl4-openssl-dev libzip-dev
    iso-codes openssl ca-certificates
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
