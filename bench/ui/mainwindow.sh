#!/usr/bin/env bash
# Main window figures, all measured in this one run:
#  1. plain `brisklet` from process start to the "Winner" page loaded in the main window,
#     against a bare Qt WebEngine program loading the same page from the same site
#     (goal: at most 1.3 times the baseline);
#  2. albums of 1,000 and 10,000 entries from "Select Picture" to their gallery loaded with every
#     picture present, the 1.5 s pause left out (goal: under 1 s, and for 10,000 at most 1.5
#     times a bare view posting the same form in the same run).
# Both start-ups run on a virtual X display of their own. Brisklet ends once the start page
# has loaded (BRISKLET_QUIT_AFTER_START_PAGE).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/support/results.sh

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRISKLET_BUILD_BENCH=ON \
  -DBRISKLET_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target brisklet album_database brisklet-mainwindow \
  minimal-webengine gallery-site album-gallery-bench >/dev/null

source bench/virtual-display.sh
work=$(mktemp -d)
mkfifo "$work/site-input"
"$build/bench/gallery-site" <"$work/site-input" >"$work/site-port" &
site=$!
exec 4>"$work/site-input"
trap 'exec 4>&-; kill "${xvfb_pid:-}" 2>/dev/null; wait "$site" 2>/dev/null; rm -rf "$work"' EXIT
start_virtual_display "$work"
for _ in $(seq 100); do
  grep -q . "$work/site-port" 2>/dev/null && break
  sleep 0.05
done
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
# The web engine refuses to start as root with its sandbox on.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
start_page="http://127.0.0.1:$(head -n1 "$work/site-port")/Quillfen%20Winner%20Small.html"

# The run timed must reach the start page: once, checked, before the figures.
BRISKLET_QUIT_AFTER_START_PAGE=1 timeout 60 "$build/bin/brisklet" 2>"$work/start.err" ||
  fail_check "the main window did not load its start page: $(cat "$work/start.err")"
curl -sf "$start_page" | grep -q "Brisklet" ||
  fail_check "the baseline's start page is not served at $start_page"

# Rounds alternate the two programs, so that load from elsewhere on the machine weighs on both
# alike; each round compares medians, and the figure is the median of the rounds' ratios.
rounds=5
for round in $(seq "$rounds"); do
  BRISKLET_QUIT_AFTER_START_PAGE=1 hyperfine -N --style none --warmup 1 --runs 6 \
    --export-csv "$work/round$round.csv" \
    -n "main window" "$build/bin/brisklet" \
    -n "minimal web engine" "$build/bench/minimal-webengine $start_page" >/dev/null
  awk -F, -v round="$round" 'NR > 1 { median[$1] = $4 }
    END { printf "round %d: main window %.0f ms, minimal web engine %.0f ms, ratio %.2f\n",
          round, median["main window"] * 1000, median["minimal web engine"] * 1000,
          median["main window"] / median["minimal web engine"] }' "$work/round$round.csv"
done | tee "$work/rounds.txt"
ratio=$(column_median NF "$work/rounds.txt")
ours=$(column_median 5 "$work/rounds.txt")
baseline=$(column_median 10 "$work/rounds.txt")
printf "\nStart to \"Winner\" loaded / minimal web engine (median of %d rounds): %.2fx (goal: at most 1.3x)\n\n" "$rounds" "$ratio"
result 'Main window, start to "Winner" loaded' "$ours ms" "minimal web engine $baseline ms" \
  "${ratio}x" "<= 1.3x" "$(met "$ratio" "<=" 1.3)"

"$build/bench/album-gallery-bench"
