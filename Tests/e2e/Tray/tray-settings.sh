#!/usr/bin/env bash
# The status item's menu in the system tray has the door to the dashboard every character's menu
# has: its row "설정 열기" opens the dashboard window.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"

dashboards() { xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null || true; }

start_tray "$home"
start_suite e2e.tray

icon=$(docked_icon "$pid") || fail "no tray icon"
eval "$(xdotool getwindowgeometry --shell "$icon")"
[ -z "$(dashboards)" ] || fail "a dashboard was open before the tray was used"

shown=$(menus_shown "$log")
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
at=$(menu_row "$log" "설정 열기" "$shown") || fail "the status item's menu has no \"설정 열기\": $at"
# shellcheck disable=SC2086
xdotool mousemove $at click 1
for _ in $(seq 100); do [ -n "$(dashboards)" ] && break; sleep 0.1; done
[ -n "$(dashboards)" ] || fail "\"설정 열기\" in the tray's menu opened no dashboard"
echo "the tray's \"설정 열기\" opened the dashboard"
stop_cleanly "$log"
