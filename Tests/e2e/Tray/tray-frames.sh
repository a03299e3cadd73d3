#!/usr/bin/env bash
# The tray icon plays the character's frames over the panel's own colour: its picture changes
# while nothing else happens, and where the picture is empty the panel shows through. So it stays
# when a window that covered the icon goes (the icon's window is exposed anew), and when the tray
# is ended and another one starts (the icon docks in a new window).
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"

# panel_colour SHOT: the panel's colour, from its pixel just above or below the icon.
panel_colour() {
    local row=$((Y - 1))
    [ "$row" -ge "$PANEL_Y" ] || row=$((Y + HEIGHT))
    "$probe" pixel "$1" $((X + WIDTH / 2)) "$row"
}
# check_icon WHEN: the icon shows a picture of several colours, with the panel's colour around
# it; sets icon_shot to the shot it read.
check_icon() {
    local colours panel behind
    for _ in $(seq 20); do
        icon_shot="$home/$1.png"
        "$probe" shot "$icon_shot"
        colours=$("$probe" colours "$icon_shot" "$X" "$Y" "$WIDTH" "$HEIGHT")
        panel=$(panel_colour "$icon_shot")
        behind=$("$probe" count "$icon_shot" "$panel" "$X" "$Y" "$WIDTH" "$HEIGHT")
        [ "$colours" -gt 4 ] && [ "$behind" -ge $((WIDTH * HEIGHT / 8)) ] && break
        sleep 0.25
    done
    echo "$1: the icon shows $colours colours, $behind of its pixels the panel's $panel"
    [ "$colours" -gt 4 ] || fail "$1: the tray icon shows no picture"
    [ "$behind" -ge $((WIDTH * HEIGHT / 8)) ] || fail "$1: the panel's colour does not show around the picture"
}
# check_playing WHEN: the icon's picture changes within three seconds with nothing else going on.
check_playing() {
    local first=$icon_shot changed=0
    for i in $(seq 12); do
        "$probe" shot "$home/$1-$i.png"
        changed=$("$probe" differ "$first" "$home/$1-$i.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
        [ "$changed" -gt 0 ] && break
        sleep 0.25
    done
    [ "$changed" -gt 0 ] || fail "$1: the tray icon's picture stood still for three seconds"
    echo "$1: the icon's picture plays ($changed pixels changed)"
}
# locate: the docked icon's place, and the panel's top.
locate() {
    local icon
    icon=$(docked_icon "$pid") || fail "no tray icon"
    eval "$(xdotool getwindowgeometry --shell "$tray_panel" | sed 's/^/PANEL_/')"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
}

start_tray "$home"
tray_pid=${pids[-1]}
start_suite e2e.traycpu
locate
wait_for "$log" '^QA tray picture ' 20 >/dev/null || fail "the tray picture was never drawn"
check_icon docked
check_playing docked

"$probe" cover "$X" "$Y" "$WIDTH" "$HEIGHT" &
cover=$!
pids+=($cover)
covered=""
for _ in $(seq 40); do
    "$probe" shot "$home/covered.png"
    covered=$("$probe" colours "$home/covered.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
    [ "$covered" = 1 ] && break
    sleep 0.1
done
[ "$covered" = 1 ] || fail "the cover never hid the tray icon"
kill "$cover"
wait "$cover" 2>/dev/null || true
check_icon uncovered
check_playing uncovered

kill "$tray_pid"
wait "$tray_pid" 2>/dev/null || true
for _ in $(seq 50); do tray_owned || break; sleep 0.1; done
! tray_owned || fail "the tray selection outlived the tray"
start_tray "$home"
locate
check_icon "in a new tray"
check_playing "in a new tray"
stop_cleanly "$log"
