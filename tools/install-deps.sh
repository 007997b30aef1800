#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with. Checks first, so a second run
# installs nothing and needs no network. Uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format
  libsqlite3-dev libbullet-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev
  libsdl2-ttf-dev fonts-dejavu-core
  libepoxy-dev libpng-dev libjpeg62-turbo-dev libspng-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libssl-dev nlohmann-json3-dev
  libcurl4-openssl-dev libpugixml-dev libcpp-httplib-dev
  clang-14 libclang-rt-14-dev
  xdg-utils  # the desktop's link opener: store pages and links in a player's run
  xvfb xauth  # screenshots of the game in a real X window
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
