#!/usr/bin/env bash
# A fresh user's tray icon carries the processor percentage in its picture ("트레이에 CPU % 표시"
# is on unless switched off); switched off on the settings page, the picture shows the character
# alone again.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"

dashboards() { xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null || true; }
# last_badge: what the test run last said the tray picture carries ("-" for nothing).
last_badge() { awk '$2 == "tray" && $3 == "picture" {badge = $6} END {print badge}' "$log"; }
# bottom_colours NAME: the colours of the lowest sixth of the tray icon in a fresh screenshot.
bottom_colours() {
    "$probe" shot "$home/$1.png"
    "$probe" colours "$home/$1.png" "$X" $((Y + HEIGHT * 5 / 6)) "$WIDTH" $((HEIGHT / 6))
}

start_tray "$home"
start_suite e2e.traycpu

icon=$(docked_icon "$pid") || fail "no tray icon"
eval "$(xdotool getwindowgeometry --shell "$icon")"
wait_for "$log" '^QA tray picture ' 20 >/dev/null || fail "the tray picture was never drawn"
badge=$(last_badge)
[[ "$badge" =~ ^[0-9]{1,3}%$ ]] || fail "with \"트레이에 CPU % 표시\" on the tray picture carries \"$badge\", not a percentage"
# The tray shows the new picture once it has repainted its slot, later on a busy machine.
for _ in $(seq 20); do with=$(bottom_colours with); [ "$with" -gt 1 ] && break; sleep 0.5; done
echo "the tray picture carries $badge; the icon's lowest sixth shows $with colours"

shown=$(menus_shown "$log")
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
at=$(menu_row "$log" "설정 열기" "$shown") || fail "$at"
# shellcheck disable=SC2086
xdotool mousemove $at click 1
for _ in $(seq 100); do [ -n "$(dashboards)" ] && break; sleep 0.1; done
[ -n "$(dashboards)" ] || fail "\"설정 열기\" in the tray's menu opened no dashboard"
click_dash_button "$log" "설정" || fail "the dashboard shows no \"설정\" tile"
switch=""
for _ in $(seq 200); do switch=$(dash_button "$log" "트레이에 CPU % 표시" 1) && [ -n "$switch" ] && break; sleep 0.1; done
[ -n "$switch" ] || fail "the settings page shows no \"트레이에 CPU % 표시\" switch turned on"
# shellcheck disable=SC2086
xdotool mousemove $switch click 1
for _ in $(seq 50); do [ "$(last_badge)" = "-" ] && break; sleep 0.1; done
[ "$(last_badge)" = "-" ] || fail "switched off, the tray picture still carries \"$(last_badge)\""
xdotool mousemove 600 600
for _ in $(seq 20); do without=$(bottom_colours without); [ "$without" -lt "$with" ] && break; sleep 0.5; done
echo "switched off, the tray picture carries no text; the icon's lowest sixth shows $without colours"
[ "$with" -gt "$without" ] || fail "the icon's lowest sixth looks no plainer without the number ($with vs $without colours)"
stop_cleanly "$log"
