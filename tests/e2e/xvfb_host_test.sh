#!/usr/bin/env bash
# tevrin-host in a real X window (Xvfb, the xcb platform) on its default database: the
# window titled "系统字典" appears, a screenshot is saved, Esc closes it, and the host
# prints an empty line and exits 0.
set -euo pipefail
host=$1
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/xvfb_session.sh"

export XDG_DATA_HOME="$work/data"
"$host" >"$work/out" 2>"$work/err" &
host_pid=$!

window=$(timeout 30 xdotool search --sync --name "系统字典" | head -n 1 || true)
if [ -z "$window" ]; then
  echo "the window titled 系统字典 did not appear" >&2
  cat "$work/err" >&2
  exit 1
fi
sleep 0.5 # let it paint
import -window root "$shots/dictionary-window.png"
echo "screenshot: $shots/dictionary-window.png"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers Escape
for _ in $(seq 1 100); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$host_pid" 2>/dev/null; then
  echo "Esc did not close the window" >&2
  exit 1
fi
status=0
wait "$host_pid" || status=$?
host_pid=""
if [ "$status" -ne 0 ]; then
  echo "tevrin-host exited $status" >&2
  cat "$work/err" >&2
  exit 1
fi
if [ "$(od -An -c "$work/out" | tr -d ' ')" != '\n' ]; then
  echo "expected an empty line on standard output, got:" >&2
  od -c "$work/out" >&2
  exit 1
fi
[ -f "$XDG_DATA_HOME/tevrin/dictionary.db" ] || { echo "the default dictionary was not created" >&2; exit 1; }
# The screenshot must show something: more than a handful of colours.
colours=$(convert "$shots/dictionary-window.png" -format %k info:)
if [ "$colours" -lt 8 ]; then
  echo "the screenshot looks blank ($colours colours)" >&2
  exit 1
fi
echo "1 passed, 0 failed"
