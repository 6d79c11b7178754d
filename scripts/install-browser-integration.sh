#!/usr/bin/env bash
# Registers Brisklet's native messaging host with the current user's browsers (Chromium,
# Google Chrome, Firefox), so that the Brisklet extension's context-menu entries can start
# Brisklet. Run it again after moving the installation; --remove takes the registration away.
#
#   install-browser-integration.sh [--remove] [PATH/TO/brisklet-host]
#
# Without a path it takes the brisklet-host beside this script (an installed copy), or else the
# one beside the `brisklet` command on the PATH.
#
#   install-browser-integration.sh --system ROOT /usr/lib/brisklet/brisklet-host
#
# writes the system-wide registration of Chromium and Firefox under ROOT instead (the staging
# folder of a package), naming the host where the package will place it.
set -euo pipefail

readonly NAME=org.tessaly.brisklet
readonly CHROME_EXTENSION=chrome-extension://gjegppndckbbpdilhplpehjlbcbfkhei/
readonly FIREFOX_EXTENSION=brisklet@tessaly.org

remove=false
system_root=""
case "${1:-}" in
  --remove) remove=true; shift ;;
  --system)
    [ $# -eq 3 ] || { echo "usage: $0 --system ROOT PATH/TO/brisklet-host" >&2; exit 2; }
    system_root="$2"
    shift 2 ;;
esac

if [ -n "$system_root" ]; then
  chromium_folders=("$system_root/etc/chromium/native-messaging-hosts")
  firefox_folder="$system_root/usr/lib/mozilla/native-messaging-hosts"
else
  chromium_folders=(
    "${XDG_CONFIG_HOME:-$HOME/.config}/chromium/NativeMessagingHosts"
    "${XDG_CONFIG_HOME:-$HOME/.config}/google-chrome/NativeMessagingHosts"
  )
  firefox_folder="$HOME/.mozilla/native-messaging-hosts"
fi

if $remove; then
  for folder in "${chromium_folders[@]}" "$firefox_folder"; do
    rm -f -- "$folder/$NAME.json"
  done
  echo "Brisklet's browser integration is removed."
  exit 0
fi

host="${1:-}"
if [ -z "$host" ]; then
  beside_script="$(dirname "$(readlink -f "$0")")/brisklet-host"
  if [ -x "$beside_script" ]; then
    host="$beside_script"
  elif command -v brisklet >/dev/null; then
    host="$(dirname "$(readlink -f "$(command -v brisklet)")")/brisklet-host"
  fi
fi
if [ -n "$system_root" ]; then
  # Named as it will be once installed: not there yet, but absolute.
  [ "${host#/}" != "$host" ] || { echo "The host's path must be absolute: $host" >&2; exit 1; }
elif [ -z "$host" ] || [ ! -x "$host" ]; then
  echo "No brisklet-host found: install Brisklet first, or name the host: $0 PATH/TO/brisklet-host" >&2
  exit 1
else
  host="$(readlink -f "$host")"
fi
case "$host" in
  *\"* | *\\*) echo "The host's path may not hold quotes or backslashes: $host" >&2; exit 1 ;;
esac

write_manifest() { # folder, the line naming the extensions allowed to call the host
  mkdir -p -- "$1"
  cat > "$1/$NAME.json" <<JSON
{
  "name": "$NAME",
  "description": "Brisklet: starts Brisklet from the browser's context menu",
  "path": "$host",
  "type": "stdio",
  $2
}
JSON
  echo "Registered in $1"
}

for folder in "${chromium_folders[@]}"; do
  write_manifest "$folder" "\"allowed_origins\": [\"$CHROME_EXTENSION\"]"
done
write_manifest "$firefox_folder" "\"allowed_extensions\": [\"$FIREFOX_EXTENSION\"]"
