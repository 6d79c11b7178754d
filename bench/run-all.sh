#!/usr/bin/env bash
# Every benchmark of the project in turn, from one Release build in build-bench, then one table:
# work, figure, baseline, ratio, goal, met. Each benchmark checks the work it timed and ends
# with an error when the check fails; its row then says FAILED with the reason, and the run
# ends non-zero. Needs no display of yours (the window benchmarks start their own virtual one)
# and leaves no process behind: each benchmark runs in a process group of its own, ended with
# everything in it as soon as the benchmark is done, however the run ends.
#
#   bench/run-all.sh
set -uo pipefail
cd "$(dirname "$0")/.."

build=build-bench
logs=$(mktemp -d)
group=""
end_group() {
  [ -n "$group" ] && kill -KILL -- "-$group" 2>/dev/null
  group=""
}
trap 'end_group; rm -rf "$logs"' EXIT
trap 'exit 130' INT TERM HUP

echo "Building the benchmarks (Release, $build)..."
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRISKLET_BUILD_BENCH=ON \
  -DBRISKLET_BUILD_TESTS=OFF >"$logs/build.log" 2>&1 &&
  cmake --build "$build" -j"$(nproc)" >>"$logs/build.log" 2>&1 ||
  { tail -30 "$logs/build.log" >&2; exit 1; }

unset DISPLAY WAYLAND_DISPLAY
# The web engine refuses to start as root with its sandbox on.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

benchmarks=(
  "ai-mode|bench/ai-mode.sh $build 200"
  "ai-notifications|bench/ai-notifications.sh $build 200"
  "dialogs|bench/ui/dialogs.sh"
  "main-window|bench/ui/mainwindow.sh"
  "window-resize|bench/ui/window-resize.sh"
  "downloads|bench/platform/network/downloads.sh $build 15 200"
  "slide-show|$build/bench/slideshow_page_bench"
  "page-album|env QT_QPA_PLATFORM=offscreen $build/bench/pagealbum/bench_page_album"
  "album-manager|env QT_QPA_PLATFORM=offscreen $build/bench/album-manager-bench"
  "picture-picker|env QT_QPA_PLATFORM=offscreen $build/bench/picture-picker-bench"
)

failed=0
: >"$logs/table"
for entry in "${benchmarks[@]}"; do
  name=${entry%%|*}
  command=${entry#*|}
  echo
  echo "== $name: $command"
  setsid bash -c "$command" >"$logs/$name.out" 2>"$logs/$name.err" &
  group=$!
  tail -f --pid="$group" "$logs/$name.out" &
  wait "$group"
  status=$?
  end_group
  if [ "$status" -ne 0 ]; then
    failed=1
    reason=$(grep -m1 "^check failed" "$logs/$name.err" || tail -n1 "$logs/$name.err")
    echo "$name failed: $reason" >&2
    echo "result|$name|FAILED: ${reason:-exit status $status}|||||no" >>"$logs/table"
  fi
  grep "^result|" "$logs/$name.out" >>"$logs/table"
done

echo
{
  echo "work|figure|baseline|ratio|goal|met"
  cut -d'|' -f2- "$logs/table"
} | awk -F'|' '
  { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) }
    if (NF > columns) columns = NF }
  END { for (r = 1; r <= NR; ++r) {
          line = ""
          for (i = 1; i <= columns; ++i) line = line sprintf("%-" width[i] "s  ", cell[r, i])
          sub(/ +$/, "", line); print line } }'
exit "$failed"
