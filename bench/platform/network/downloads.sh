#!/usr/bin/env bash
# Gallery downloads: COUNT pictures of 200 KB from a loopback server into an empty folder,
# by the program's downloader against curl --parallel --parallel-max 6 fetching the same
# addresses. Runs alternate so both see the same machine; prints medians and their ratio,
# then the downloader's peak memory for 50 and for 400 pictures (flat when streamed).
#
#   bench/platform/network/downloads.sh [BUILD_DIR] [RUNS] [COUNT]
set -euo pipefail
source "$(dirname "$0")/../../support/results.sh"

build=${1:-build}
runs=${2:-15}
count=${3:-200}
work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid"; rm -rf "$work"' EXIT

"$build/bench/platform/network/download-bench-server" $((200 * 1024)) > "$work/port" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port=$(head -n1 "$work/port")

addresses() { for i in $(seq "$1"); do echo "http://127.0.0.1:$port/pics/picture-$i.jpg"; done; }
addresses "$count" > "$work/addresses"
sed 's/.*/url = "&"/' "$work/addresses" > "$work/curl.config"

now() { date +%s%N; }
fresh() { rm -rf "$work/out" && mkdir "$work/out"; }
# Every picture saved whole under its own name, nothing else in the folder.
check_saved() {
    local files bytes
    files=$(find "$work/out" -type f | wc -l)
    bytes=$(find "$work/out" -type f -size $((200 * 1024))c | wc -l)
    [ "$files" -eq "$1" ] && [ "$bytes" -eq "$1" ] ||
        fail_check "$2 left $files files, $bytes of them of 200 KB; expected $1"
    for i in $(seq "$1"); do
        [ -f "$work/out/picture-$i.jpg" ] || fail_check "$2 did not save picture-$i.jpg"
    done
}
client() {
    "$build/bench/platform/network/download-bench-client" "$work/out" "$1" 2>"$work/client.err" ||
        fail_check "the downloader reported failures: $(head -3 "$work/client.err")"
}
: > "$work/brisklet.ns"
: > "$work/curl.ns"
for _ in $(seq "$runs"); do
    fresh
    start=$(now)
    client "$work/addresses" > /dev/null
    echo $(($(now) - start)) >> "$work/brisklet.ns"
    check_saved "$count" "the downloader"
    fresh
    start=$(now)
    curl --parallel --parallel-max 6 --silent --no-progress-meter --fail --remote-name-all --output-dir "$work/out" \
        --config "$work/curl.config" || fail_check "curl could not fetch the pictures"
    echo $(($(now) - start)) >> "$work/curl.ns"
    check_saved "$count" "curl"
done

peak() {
    addresses "$1" > "$work/addresses.$1"
    fresh
    client "$work/addresses.$1" | awk '{ print $2 }'
    check_saved "$1" "the downloader" >&2
}
rss50=$(peak 50)
rss400=$(peak 400)

ours=$(median "$work/brisklet.ns")
baseline=$(median "$work/curl.ns")
awk -v o="$ours" -v b="$baseline" -v r="$runs" -v c="$count" -v m="$rss50" -v n="$rss400" 'BEGIN {
    printf "runs: %d each, %d pictures of 200 KB from 127.0.0.1\n", r, c
    printf "brisklet downloader median: %.1f ms\n", o / 1e6
    printf "curl --parallel-max 6 median: %.1f ms\n", b / 1e6
    printf "ratio (goal <= 1.3): %.2f\n", o / b
    printf "peak memory: %.1f MB for 50 pictures, %.1f MB for 400 (%.2fx)\n", m / 1024, n / 1024, n / m }'
ratio=$(awk -v o="$ours" -v b="$baseline" 'BEGIN { printf "%.2f", o / b }')
result "Gallery download, $count pictures of 200 KB" "$(awk -v o="$ours" 'BEGIN { printf "%.1f ms", o / 1e6 }')" \
    "curl $(awk -v b="$baseline" 'BEGIN { printf "%.1f ms", b / 1e6 }')" "${ratio}x" "<= 1.3x" "$(met "$ratio" "<=" 1.3)"
result "Downloader peak memory, 400 pictures" "$(awk -v n="$rss400" 'BEGIN { printf "%.1f MB", n / 1024 }')" \
    "50 pictures $(awk -v m="$rss50" 'BEGIN { printf "%.1f MB", m / 1024 }')" \
    "$(awk -v m="$rss50" -v n="$rss400" 'BEGIN { printf "%.2fx", n / m }')" "-" "-"
