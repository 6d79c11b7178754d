#!/usr/bin/env bash
# The "AI" launch mode confirming each new address through the desktop's notification service:
# a session bus of the run's own with a notification service on it, against the same runs
# without a session bus (no notification), alternating so both see the same machine. Goal: at
# most 1.3 times the runs without.
#
#   bench/ai-notifications.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source "$(dirname "$0")/support/results.sh"

build=${1:-build}
runs=${2:-200}
work=$(mktemp -d)
bus_pid=""
service_pid=""
trap 'kill $service_pid $bus_pid 2>/dev/null; rm -rf "$work"' EXIT

cp "$build/bin/brisklet" "$work/"
"$build/tools/brisklet-create-albumdb" "$work/DADIRidu.mdb" > /dev/null
sqlite3 "$work/DADIRidu.mdb" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n
  WHERE i < 100000) INSERT INTO ImageList (Image_url) SELECT 'http://host/picture-' || i || '.jpg'
  FROM n;"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# A session bus that starts no service by itself, and the notification service on it.
cat > "$work/session.conf" <<CONF
<busconfig><type>session</type><listen>unix:dir=$work</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
CONF
dbus-daemon --nofork --nosyslog --config-file="$work/session.conf" --print-address=3 \
  3>"$work/address" 2>/dev/null &
bus_pid=$!
for _ in $(seq 200); do grep -q . "$work/address" 2>/dev/null && break; sleep 0.05; done
address=$(head -n1 "$work/address")
[ -n "$address" ] || fail_check "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS="$address" "$build/tools/recording-desktop-services" >"$work/calls" &
service_pid=$!
for _ in $(seq 200); do grep -q ready "$work/calls" 2>/dev/null && break; sleep 0.05; done
grep -q ready "$work/calls" || fail_check "the notification service did not start"

now() { date +%s%N; }
: > "$work/notified.ns"
: > "$work/silent.ns"
for i in $(seq "$runs"); do
    url="http://host/notified-$i.jpg"
    start=$(now)
    DBUS_SESSION_BUS_ADDRESS="$address" "$work/brisklet" "$url AI" 2>"$work/stderr" ||
        fail_check "brisklet \"$url AI\" ended with an error: $(cat "$work/stderr")"
    echo $(($(now) - start)) >> "$work/notified.ns"
    url="http://host/silent-$i.jpg"
    start=$(now)
    "$work/brisklet" "$url AI" 2>"$work/stderr" ||
        fail_check "brisklet \"$url AI\" ended with an error: $(cat "$work/stderr")"
    echo $(($(now) - start)) >> "$work/silent.ns"
done

# Every notified run stored its address and was confirmed; no other run was.
for _ in $(seq 100); do
  [ "$(grep -c '^Notify' "$work/calls")" -ge "$runs" ] && break
  sleep 0.05
done
notified=$(grep -c $'^Notify\tBrisklet\tbrisklet\tAdded to the slide-show list\thttp://host/notified-' \
  "$work/calls" || true)
others=$(grep -c '^Notify' "$work/calls" || true)
stored=$(sqlite3 "$work/DADIRidu.mdb" "SELECT count(*) FROM ImageList WHERE Image_url LIKE
  'http://host/notified-%' OR Image_url LIKE 'http://host/silent-%'")
[ "$notified" -eq "$runs" ] && [ "$others" -eq "$runs" ] && [ "$stored" -eq $((2 * runs)) ] ||
    fail_check "$notified confirmations of $runs notified runs ($others in all), $stored of $((2 * runs)) addresses stored"

ours=$(median "$work/notified.ns")
baseline=$(median "$work/silent.ns")
awk -v o="$ours" -v b="$baseline" -v r="$runs" 'BEGIN {
    printf "runs: %d each, every notified run confirmed by the service\n", r
    printf "brisklet AI with notifications median: %.2f ms\n", o / 1e6
    printf "brisklet AI without a session bus median: %.2f ms\n", b / 1e6
    printf "ratio (goal <= 1.3): %.2f\n", o / b }'
ratio=$(awk -v o="$ours" -v b="$baseline" 'BEGIN { printf "%.2f", o / b }')
result '"AI" mode with a notification' "$(awk -v o="$ours" 'BEGIN { printf "%.2f ms", o / 1e6 }')" \
    "no session bus $(awk -v b="$baseline" 'BEGIN { printf "%.2f ms", b / 1e6 }')" "${ratio}x" \
    "<= 1.3x" "$(met "$ratio" "<=" 1.3)"
