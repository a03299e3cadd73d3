#!/usr/bin/env bash
# For a user who reads English, every row of the status item's menu and of its rug submenu is
# English, the shipped characters' names among them.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"
export LANGUAGE=en LANG=en_US.UTF-8

start_tray "$home"
start_suite e2e.tray-english

icon=$(docked_icon "$pid") || fail "no tray icon"
eval "$(xdotool getwindowgeometry --shell "$icon")"

shown=$(menus_shown "$log")
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
menu_row "$log" "Quit" "$shown" >/dev/null || fail "the status item's menu has no \"Quit\""
for name in "Orange tabby" "Tuxedo" "Welsh Corgi" "Shiba Inu"; do
    menu_row "$log" "$name" "$shown" >/dev/null || fail "the menu offers no \"$name\""
done
at=$(menu_row "$log" "Desktop rug" "$shown") || fail "the menu has no \"Desktop rug\""
# shellcheck disable=SC2086
xdotool mousemove $at
menu_row "$log" "Rug size" "$shown" >/dev/null || fail "resting on \"Desktop rug\" opened no rug submenu"
xdotool key Escape Escape

rows=$(grep '^QA menu row' "$log" | sed 's/^QA menu row [^ ]* [^ ]* [^ ]* [^ ]* //')
korean=$(LC_ALL=C.UTF-8 grep -P '[\x{1100}-\x{11FF}\x{3130}-\x{318F}\x{AC00}-\x{D7A3}]' <<<"$rows" || true)
[ -z "$korean" ] || { echo "$rows"; fail "rows still in Korean: $korean"; }
echo "$(wc -l <<<"$rows") rows of the tray menu, all English"
stop_cleanly "$log"
