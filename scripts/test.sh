#!/usr/bin/env bash
# Installs what is missing, builds once and runs the whole test suite, then every fuzz target
# for a short while (FUZZ_SECONDS each, default 20; 0 leaves them out).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake -S . -B build -DBRISKLET_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# The web engine refuses to start as root with its sandbox on.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300

seconds=${FUZZ_SECONDS:-20}
[ "$seconds" -eq 0 ] || scripts/fuzz.sh "$seconds"
