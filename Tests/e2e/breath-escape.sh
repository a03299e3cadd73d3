#!/usr/bin/env bash
# "숨 고르기 (30초)" in the character's menu (under "데스크톱 친구") opens the breathing break's panel
# with the keyboard on it, and Esc closes it.
set -euo pipefail
program=$1
probe=$2
. "$(dirname "$0")/wait-for.sh"
home=$(mktemp -d)
pid=""
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

# shown_windows: the program's windows on screen, one id a line.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }

# open_breath: opens the break from the character's menu and prints the window that came up.
open_breath() {
    local before panel=""
    before=$(shown_windows)
    why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "숨 고르기 (30초)") || fail "$why"
    for _ in $(seq 100); do
        panel=$(comm -13 <(echo "$before") <(shown_windows) | while read -r w; do
            # The panel, not a bubble or the closing menu: it stands in the middle of the screen.
            eval "$(xdotool getwindowgeometry --shell "$w")"
            middle=$((X + WIDTH / 2 - screen_width / 2))
            [ "${middle#-}" -le 2 ] && [ "$WIDTH" -gt 100 ] && echo "$w"
        done | sed -n 1p)
        [ -n "$panel" ] && break
        sleep 0.1
    done
    [ -n "$panel" ] || fail "\"숨 고르기 (30초)\" opened no panel"
    echo "$panel"
}

# closed_by_escape PANEL: presses Esc and waits up to 5 s for PANEL to leave the screen.
closed_by_escape() {
    xdotool key Escape
    for _ in $(seq 50); do
        shown_windows | grep -x "$1" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
screen_width=$(xwininfo -root | awk '/^ *Width:/ {print $2}')
start_by_character e2e.breath || fail "the program shows no character"

panel=$(open_breath)
xdotool mousemove 40 40
# The window manager hands the keyboard over once it has mapped the panel.
for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] || fail "the panel the menu opened did not get the keyboard"
closed_by_escape "$panel" || fail "Esc left the panel the menu opened on screen"
stop_cleanly "$log" || fail "the program did not end in order"
echo "Esc closes the break opened from the menu"
