#!/usr/bin/env bash
# Resizing the main window with the gallery of a 1,000-entry album shown, step by step as a
# dragged corner does, on a virtual X display of the script's own: the median step, from the
# new size asked until the window is laid out and painted and the page laid out at the pane's
# width, against a bare view resized the same way (goal: within one 16 ms frame).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/support/results.sh

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRISKLET_BUILD_BENCH=ON \
  -DBRISKLET_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target window-resize-bench >/dev/null

source bench/virtual-display.sh
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
start_virtual_display "$work"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
# The web engine refuses to start as root with its sandbox on.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

"$build/bench/window-resize-bench"
