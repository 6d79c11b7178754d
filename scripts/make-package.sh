#!/usr/bin/env bash
# Builds the Debian package build-package/brisklet_VERSION_ARCH.deb: a Release build for the
# prefix /usr in a folder of its own, with Debian's compiler and linker flags (hardening), then
# `cpack -G DEB`. Install it with `sudo apt install ./build-package/brisklet_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
umask 022 # the package's files and folders are open to all for reading

build=build-package
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBRISKLET_BUILD_TESTS=OFF "${launcher[@]}"
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
