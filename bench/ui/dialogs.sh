#!/usr/bin/env bash
# Album dialog figures, all measured in this one run:
#  1. the "FA" mode from process start to its dialog on screen, against a minimal Qt Widgets
#     program that shows one dialog (goal: at most 1.5 times the baseline);
#  2. refilling the album list with 1,000 albums (goal: under one 16 ms frame).
# Both start-ups run on a virtual X display of their own and close their dialog once it has
# painted (BRISKLET_CLOSE_DIALOG_WHEN_SHOWN for Brisklet; nothing is stored).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/support/results.sh

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRISKLET_BUILD_BENCH=ON \
  -DBRISKLET_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target brisklet album_database minimal-dialog \
  album-list-bench >/dev/null

source bench/virtual-display.sh
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
start_virtual_display "$work"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
export BRISKLET_CLOSE_DIALOG_WHEN_SHOWN=1

# The run timed must be the dialog on screen: once, checked, before the figures.
rows_before=$(sqlite3 "$build/bin/DADIRidu.mdb" "SELECT count(*) FROM FvPages")
timeout 30 "$build/bin/brisklet" 'http://host/pic.jpg FA' 2>"$work/fa.err" ||
  fail_check "the FA mode ended with an error: $(cat "$work/fa.err")"
grep -qx "shown: Add Image to Album" "$work/fa.err" ||
  fail_check "the FA mode did not show \"Add Image to Album\": $(cat "$work/fa.err")"
[ "$(sqlite3 "$build/bin/DADIRidu.mdb" "SELECT count(*) FROM FvPages")" -eq "$rows_before" ] ||
  fail_check "closing the dialog on first paint stored an entry"

# Rounds alternate the two programs, so that load from elsewhere on the machine weighs on both
# alike; each round compares medians, and the figure is the median of the rounds' ratios.
rounds=7
for round in $(seq "$rounds"); do
  hyperfine -N --style none --warmup 2 --runs 10 --export-csv "$work/round$round.csv" \
    -n "FA mode" "$build/bin/brisklet 'http://host/pic.jpg FA'" \
    -n "minimal dialog" "$build/bench/minimal-dialog"
  awk -F, -v round="$round" 'NR > 1 { median[$1] = $4 }
    END { printf "round %d: FA mode %.1f ms, minimal dialog %.1f ms, ratio %.2f\n", round,
          median["FA mode"] * 1000, median["minimal dialog"] * 1000,
          median["FA mode"] / median["minimal dialog"] }' "$work/round$round.csv"
done | tee "$work/rounds.txt"
ratio=$(column_median NF "$work/rounds.txt")
ours=$(column_median 5 "$work/rounds.txt")
baseline=$(column_median 9 "$work/rounds.txt")
printf "\nFA mode / minimal dialog (median of %d rounds): %.2fx (goal: at most 1.5x)\n\n" "$rounds" "$ratio"
result '"FA" mode, start to dialog on screen' "$ours ms" "minimal dialog $baseline ms" \
  "${ratio}x" "<= 1.5x" "$(met "$ratio" "<=" 1.5)"

QT_QPA_PLATFORM=offscreen "$build/bench/album-list-bench"
