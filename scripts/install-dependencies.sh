#!/usr/bin/env bash
# Installs the Debian 12 packages Brisklet needs to build, run and test. Safe to run again:
# it only asks apt for what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3 libicu-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool hyperfine openssl dbus-daemon
  chromium firefox-esr qt6-websockets-dev
  qt6-webengine-dev libcpp-httplib-dev libssl-dev curl
  imagemagick
  qt6-image-formats-plugins libqt6svg6 libavif-dev # pictures in every format pages serve
  file lintian appstream man-db # the Debian package and its checks
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
