#!/usr/bin/env bash
# On this desktop no application runs in a scope of its own: windows started from a script name
# their application only by their process and class. A terminal's window is the focus, a game's
# window comes in front of it, and the guard's nudge names the terminal; "돌아가기" brings the
# terminal's window back to the front and leaves the game running behind it.
set -euo pipefail
. "$(dirname "$0")/../wait-for.sh"
program=$1
probe=$2
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
# The whole day on every day, one drift block enough for a nudge; no cat.
python3 - "$(suite_folder e2e.back)/e2e.back.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.needed": 1,
                   "drift.hours": b'{"start":0,"end":0,"weekdaysOnly":false}'}, f, fmt=plistlib.FMT_BINARY)
PY

# open_window CLASS: a window of that class, started from this script, brought to the front; its id
# in $window.
open_window() {
    "$probe" window "$1" >"$home/$1.log" 2>&1 &
    pids+=($!)
    window=""
    for _ in $(seq 200); do window=$(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null | sed -n 1p) && [ -n "$window" ] && break; sleep 0.1; done
    [ -n "$window" ] || { cat "$home/$1.log"; echo "the $1 window did not show"; exit 1; }
    xdotool windowactivate --sync "$window"
}
# active_is WINDOW: waits up to 5 s for WINDOW to be the active one.
active_is() {
    for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}

open_window gnome-terminal-server
terminal=$window
"$program" --qa-defaults e2e.back --qa-drift-block 2 >"$home/out.log" 2>"$home/err.log" &
pid=$!
pids+=("$pid")
xdotool mousemove 40 40  # input, so the guard does not take the user for away
# A focus block of the terminal's looks, then the game in front for a drift block.
log="$(suite_folder e2e.back)/Drift.json"
for _ in $(seq 300); do [ -f "$log" ] && grep -q '"label":"focus"' "$log" && break; sleep 0.1; done
grep -q '"label":"focus"' "$log" || { cat "$log" "$home/err.log" 2>/dev/null; echo "no focus block of the terminal"; exit 1; }
open_window steam
game=$window
wait_for "$home/err.log" '^QA drift card nudge(back: "gnome-terminal-server")' 30
wait_for "$home/err.log" '^QA drift card button .* 돌아가기$'
at=$(page_button "drift card" "$home/err.log" "돌아가기")
[ "$(xdotool getactivewindow)" = "$game" ] || { echo "the game is not in front before going back"; exit 1; }
# shellcheck disable=SC2086
xdotool mousemove $at click 1
wait_for "$home/err.log" '^QA drift card none'
active_is "$terminal" || { echo "active after 돌아가기: $(xdotool getactivewindow) $(xdotool getactivewindow getwindowname), not the terminal $terminal"; exit 1; }
xdotool search --onlyvisible --class '^steam$' | grep -x "$game" >/dev/null || { echo "going back closed the game"; exit 1; }
stop_cleanly "$home/err.log" || exit 1
echo "돌아가기 brought the terminal's window back in front of the game"
