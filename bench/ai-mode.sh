#!/usr/bin/env bash
# The "AI" launch mode as a whole process: adding a new address to an image list of 100,000
# rows, against the stock sqlite3 tool doing the same lookup and insert on a copy of the same
# file. Runs alternate so both see the same machine; prints medians and their ratio.
#
#   bench/ai-mode.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source "$(dirname "$0")/support/results.sh"

build=${1:-build}
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$build/bin/brisklet" "$work/"
"$build/tools/brisklet-create-albumdb" "$work/DADIRidu.mdb" > /dev/null
sqlite3 "$work/DADIRidu.mdb" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n
  WHERE i < 100000) INSERT INTO ImageList (Image_url) SELECT 'http://host/picture-' || i || '.jpg'
  FROM n;"
cp "$work/DADIRidu.mdb" "$work/copy.db"
export XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY

now() { date +%s%N; }
: > "$work/brisklet.ns"
: > "$work/sqlite3.ns"
for i in $(seq "$runs"); do
    url="http://host/new-$i.jpg"
    start=$(now)
    "$work/brisklet" "$url AI" 2>"$work/stderr" ||
        fail_check "brisklet \"$url AI\" ended with an error: $(cat "$work/stderr")"
    echo $(($(now) - start)) >> "$work/brisklet.ns"
    start=$(now)
    sqlite3 -cmd ".timeout 5000" "$work/copy.db" "BEGIN IMMEDIATE; SELECT * FROM ImageList
      WHERE Image_url = '$url'; INSERT INTO ImageList (Image_url) VALUES ('$url'); COMMIT;"
    echo $(($(now) - start)) >> "$work/sqlite3.ns"
done

ours=$(median "$work/brisklet.ns")
baseline=$(median "$work/sqlite3.ns")
rows=$(sqlite3 "$work/DADIRidu.mdb" "SELECT count(*) FROM ImageList")
stored=$(sqlite3 "$work/DADIRidu.mdb" "SELECT count(*) FROM ImageList WHERE Image_url LIKE 'http://host/new-%'")
[ "$rows" -eq $((100000 + runs)) ] && [ "$stored" -eq "$runs" ] ||
    fail_check "the image list holds $rows rows, $stored of them new; expected $((100000 + runs)) and $runs"
awk -v o="$ours" -v b="$baseline" -v r="$runs" -v n="$rows" 'BEGIN {
    printf "runs: %d each, image list ends with %d rows\n", r, n
    printf "brisklet AI median: %.2f ms\n", o / 1e6
    printf "sqlite3 tool median: %.2f ms\n", b / 1e6
    printf "ratio (goal <= 2.0): %.2f\n", o / b }'
ratio=$(awk -v o="$ours" -v b="$baseline" 'BEGIN { printf "%.2f", o / b }')
result '"AI" mode, new address into 100,000 rows' "$(awk -v o="$ours" 'BEGIN { printf "%.2f ms", o / 1e6 }')" \
    "sqlite3 tool $(awk -v b="$baseline" 'BEGIN { printf "%.2f ms", b / 1e6 }')" "${ratio}x" "<= 2.0x" \
    "$(met "$ratio" "<=" 2.0)"
