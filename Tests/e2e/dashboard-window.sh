#!/usr/bin/env bash
# A fresh user opens the dashboard from the character's menu: "설정 열기" shows one window, titled
# with the program's name, that draws the dashboard. A click opens its settings page; Escape goes
# back; the "시스템 모니터" tile, with no system monitor installed, says which programs it tried;
# Escape then closes the window. Once it is closed the program uses no more processor than the
# idle buddy did before it opened.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
hz=$(getconf CLK_TCK)

cpu() {  # the program's processor share over 4 s, in thousandths of one core
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 4
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    echo $(((b - a) * 1000 / (hz * 4)))
}

button() { dash_button "$log" "$@"; }
wait_button() { wait_dash_button "$log" "$@" || fail "no button \"$1\" on the dashboard's page"; }
click_button() { click_dash_button "$log" "$@" || fail "no button \"$1\" on the dashboard's page"; }

dashboards() { xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null || true; }

ours() {  # our windows that are on screen now
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true
}

# The character comes to rest by the pointer at the lower left, away from where the window opens.
start_by_character e2e.dashboard || fail "the program shows no character"
idle=$(cpu)
echo "character at $bx,$by; idle it takes $idle/1000 of a core"

open_from_menu() {  # right-click the character at rest and choose "설정 열기" in its menu
    local why
    why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
    xdotool mousemove 200 620
}

open_from_menu
for _ in $(seq 50); do [ -n "$(dashboards)" ] && break; sleep 0.1; done
window=$(dashboards)
[ -n "$window" ] || fail "\"설정 열기\" opened no window titled with the program's name"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "dashboard window ${WIDTH}x$HEIGHT at $X,$Y"
# The window takes its page's size, so the window manager offers no maximise.
actions=""
for _ in $(seq 30); do actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) && [[ $actions == *ACTION_CLOSE* ]] && break; sleep 0.1; done
[[ $actions == *ACTION_CLOSE* ]] || fail "the window manager tells no actions of the dashboard: $actions"
[[ $actions != *MAXIMIZE* ]] || fail "the dashboard offers to be maximised: $actions"
# The character followed the pointer to the menu's row and back, and may rest elsewhere now: it is
# found again on the screen left of the window, whose own pages change as they like.
lead_character 0 0 "$X" "$(xdotool getdisplaygeometry | cut -d' ' -f2)" ||
    fail "the character is gone once the dashboard opened"
echo "with the dashboard open the character rests at $bx,$by"
open_from_menu
sleep 1
[ "$(dashboards | wc -l)" -eq 1 ] || fail "a second \"설정 열기\" made a second window"
eval "$(xdotool getwindowgeometry --shell "$window")"
"$probe" shot "$home/open.png"
colours=$("$probe" colours "$home/open.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
[ "$colours" -ge 20 ] || fail "the window shows no dashboard ($colours colours)"
[ -n "$(button "클리너")" ] && [ -n "$(button "설정")" ] || fail "the window does not hold the dashboard's tiles"

# The settings page opens from its tile.
click_button "설정"
wait_button "로그인 시 자동 실행" | sed "s/^/the settings page is on show: its login switch at /"
# Escape goes back to the main page, and on the main page it closes the window.
xdotool key Escape
wait_button "클리너" >/dev/null

# No system monitor is installed here: the tile says which programs it tried, and the window stays.
click_button "시스템 모니터"
wait_for "$log" '^QA dash note 이 데스크톱에서 열 시스템 모니터 프로그램을 찾지 못했어요. 찾아본 프로그램: GNOME System Monitor, ' >/dev/null ||
    fail "the \"시스템 모니터\" tile said nothing of the programs it tried"
[ -n "$(dashboards)" ] || fail "the \"시스템 모니터\" tile closed the dashboard though no program opened"
echo "the \"시스템 모니터\" tile says which programs it tried"

# Closed with Escape on its main page: the sampling stops with it.
xdotool key Escape
for _ in $(seq 50); do [ -z "$(dashboards)" ] && break; sleep 0.1; done
[ -z "$(dashboards)" ] || fail "Escape on the main page left the window open"
# Freeing the pages takes a moment on a loaded machine: the share is read again, up to three
# times, until it is back at the idle buddy's.
limit=$((idle * 3 / 2 + 10))
for _ in 1 2 3; do
    after=$(cpu)
    [ "$after" -le "$limit" ] && break
done
echo "after closing the program takes $after/1000 of a core (idle buddy: $idle/1000)"
[ "$after" -le "$limit" ] || fail "the program still works harder than the idle buddy"

stop_cleanly "$log" || fail "the program did not end in order"
echo "the dashboard opens from the menu, its settings page opens, and closing it gives the processor back"
