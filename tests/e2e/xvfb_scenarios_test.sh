#!/usr/bin/env bash
# A user at a real X display (Xvfb, the xcb platform) driving tevrin-host with the
# keyboard and the mouse, each scenario on a fresh copy of the host's sample dictionary;
# the table is read back with sqlite3 afterwards.
set -euo pipefail
host=$1
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/xvfb_session.sh"

passed=0
failed=0
fail() { echo "FAILED: $1" >&2; failed=$(( failed + 1 )); }

# Starts the host on a fresh sample dictionary; sets window, origin_x, origin_y, db, host_pid.
start_host() {
  local name=$1; shift
  export XDG_DATA_HOME="$work/$name"
  db="$XDG_DATA_HOME/tevrin/dictionary.db"
  "$host" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  host_pid=$!
  window=$(timeout 30 xdotool search --sync --name "系统字典" | head -n 1 || true)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  origin_x=$X
  origin_y=$Y
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.3
}

# Waits for the host to end; gives its standard output.
finish_host() {
  local name=$1
  for _ in $(seq 1 100); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$host_pid" 2>/dev/null; then
    import -window root "$shots/$name-stuck.png" || true
    kill "$host_pid"; wait "$host_pid" 2>/dev/null || true
    host_pid=""
    fail "$name: the window did not close"
    return 1
  fi
  local status=0
  wait "$host_pid" || status=$?
  host_pid=""
  [ "$status" -eq 0 ] || { fail "$name: the host failed: $(cat "$work/$name.err")"; return 1; }
}

# Coordinates inside the window's client area, as the layout places things.
click_at() { xdotool mousemove $(( origin_x + $1 )) $(( origin_y + $2 )) click "${3:-1}"; sleep 0.2; }
double_click_at() { xdotool mousemove $(( origin_x + $1 )) $(( origin_y + $2 )) click --repeat 2 --delay 80 1; sleep 0.2; }
keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.2; }
sql() { sqlite3 "$db" "$1"; }

# The middle of a grid cell (row, column from 0), in client pixels: the grid stands at
# client (194, 24) under the tab; below its title row each row is 20 pixels high, and the
# columns are 205 and 217 wide after the indicator column.
cell_x() { if [ "$1" -eq 0 ]; then echo 305; else echo 516; fi; }
cell_y() { echo $(( 49 + $1 * 20 )); }
# The middle of a category icon in the list (three rows of two at the design size).
item_x() { echo $(( 42 + ($1 % 2) * 75 )); }
item_y() { echo $(( 52 + ($1 / 2) * 68 )); }

# 1. A double click on the second row's second cell chooses "F".
start_host choose --index 0
double_click_at "$(cell_x 1)" "$(cell_y 1)"
if finish_host choose; then
  out=$(cat "$work/choose.out")
  [ "$out" = "F" ] && passed=$(( passed + 1 )) || fail "choose: expected F, got '$out'"
fi

# 2. The keyboard alone: Tab to the grid, type, Enter, Down stores the row, Esc closes.
start_host keyboard --index 0
for _ in $(seq 1 8); do keys Tab; done
keys a b c Return Down
import -window root "$shots/keyboard.png" || true
keys Escape
if finish_host keyboard; then
  got=$(sql "SELECT HG FROM S_SysDict WHERE SQLID=6")
  [ "$got" = "abc" ] && passed=$(( passed + 1 )) || fail "keyboard: expected abc in row 6, got '$got'"
fi

# 3. Categories: Alt+Z adds one, F2 renames it, Alt+W deletes the third with its values
#    after Yes (Enter on the question box), Esc closes.
start_host categories --index -2
keys alt+z
click_at "$(item_x 5)" "$(item_y 5)"   # the new sixth item
start_ids=$(sql "SELECT COUNT(*) FROM S_SysDict WHERE ParentID=-1")
keys F2
keys ctrl+a n e w Return
click_at "$(item_x 2)" "$(item_y 2)"   # the third category (学历)
keys alt+w
sleep 0.5
keys Return        # Yes
import -window root "$shots/categories.png" || true
keys Escape
if finish_host categories; then
  added=$(sql "SELECT COUNT(*) FROM S_SysDict WHERE SQLID=23 AND ParentID=-1")
  renamed=$(sql "SELECT HG FROM S_SysDict WHERE SQLID=23")
  gone=$(sql "SELECT COUNT(*) FROM S_SysDict WHERE SQLID=3 OR ParentID=3")
  if [ "$added" = 1 ] && [ "$renamed" = "new" ] && [ "$gone" = 0 ] && [ "$start_ids" = 6 ]; then
    passed=$(( passed + 1 ))
  else
    fail "categories: added=$added renamed='$renamed' left of the deleted=$gone categories-after-add=$start_ids"
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
