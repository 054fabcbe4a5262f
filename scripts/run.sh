#!/usr/bin/env bash
# Sets up the machine, builds, and opens the dictionary window on the default database.
# Without a display it runs under xvfb-run. Arguments go to tevrin-host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
host="$root/build/bin/tevrin-host"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$host" "$@"
fi
exec "$host" "$@"
