#!/usr/bin/env bash
# Installs what is missing, builds, and starts Brisklet with the given command line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec build/bin/brisklet "$@"
