#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and tests with. Idempotent and quiet when
# everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  clang-format clang-tidy
  libglm-dev libbullet-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libstb-dev
  libopenal-dev libopenal1 nlohmann-json3-dev libssl-dev openssl libspdlog-dev libfmt-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libboost-dev libtweeny-dev
  libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
