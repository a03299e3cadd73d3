#!/usr/bin/env bash
# "숨 고르기 (30초)" in the character's menu (under "데스크톱 친구") opens the breathing break's panel
# with the keyboard on it, and Esc closes it.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

# closed_by_escape PANEL: presses Esc and waits up to 5 s for PANEL to leave the screen.
closed_by_escape() {
    xdotool key Escape
    for _ in $(seq 50); do
        shown_windows | grep -x "$1" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

start_by_character e2e.breath || fail "the program shows no character"

panel=$(open_breath) || fail "$panel"
xdotool mousemove 40 40
# The window manager hands the keyboard over once it has mapped the panel.
for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] || fail "the panel the menu opened did not get the keyboard"
closed_by_escape "$panel" || fail "Esc left the panel the menu opened on screen"
stop_cleanly "$log" || fail "the program did not end in order"
echo "Esc closes the break opened from the menu"
