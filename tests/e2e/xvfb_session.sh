# Sourced by the real-window tests: a private Xvfb display for this run, a work folder,
# and their cleanup (also of the host, when $host_pid names a running one).
# xdotool matches window names through the locale: without a UTF-8 one (a fresh system
# sets none) the Chinese title never matches.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
xvfb_pid=""
host_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display_number=$(( 90 + RANDOM % 800 ))
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$(( display_number + 1 ))
done
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
