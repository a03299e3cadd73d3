#!/usr/bin/env bash
# On a desktop without a system tray, the guide and the tour say where the menu is: the guide's
# first section names the character's right-click, and no item sends the user to a tray; the
# tour, which closes the dashboard as it starts, says in its second line to right-click the
# character and choose "설정 열기", and doing so brings the dashboard back.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
dashboard() { xdotool search --onlyvisible --name '^브램블윅$' 2>/dev/null | sed -n 1p || true; }

start_by_character e2e.traylessguide || fail "the program shows no character"
grep -q '시스템 트레이' "$log" || fail "the program found a tray on a desktop without one"
open_dashboard "$log" "$bx" "$by" "설정" || fail "the settings page did not open"
why=$(press_dash_button "사용법 다시 보기") || fail "$why"
wait_dash_button "$log" "닫기" >/dev/null || fail "the guide sheet did not open"

right_click='· 캐릭터를 오른쪽 클릭하면 메뉴가 열리고, '"'"'설정 열기'"'"'를 고르면 대시보드가 열려요. 말풍선이 뜨면 누를 때 닫히거나 다음 이야기로 넘어가요.'
wait_page_text dash "$log" "$right_click" >/dev/null || fail "the guide does not name the character's right-click"
guide=$(awk '/^QA dash page$/ {n = NR} END {print n}' "$log")
tail -n +"$guide" "$log" | grep '^QA dash text .* · 누르면 메뉴가 열리고' >/dev/null && fail "the guide still says to click the tray character"
tail -n +"$guide" "$log" | grep '^QA dash text .*트레이부터' >/dev/null && fail "the guide still dresses the tray"
echo "the guide names the character's right-click"

click_dash_button "$log" "말풍선으로 따라 하기" || fail "the guide offers no \"말풍선으로 따라 하기\""
click_bubble "(1/4) " || fail "the tour's first bubble did not come to stand still"
bubble_window "(2/4) " >/dev/null || fail "the click on the first bubble did not bring the second line"
second=$(grep '^QA bubble shown [0-9x+-]* (2/4) ' "$log" | tail -n 1)
echo "line 2: ${second#QA bubble shown * }"
[[ "$second" == *"오른쪽 클릭하고 '설정 열기'를 고르면 대시보드가 열려"* ]] || fail "the tour's second line does not name the right-click"
[[ "$second" != *트레이* ]] || fail "the tour's second line names a tray that is not there"
[ -z "$(dashboard)" ] || fail "the tour left the dashboard open"

# The rest of the tour, clicked through, so that no bubble stands over the character.
for step in 2 3 4; do
    at=$(bubble_window "($step/4) ") || fail "the tour's bubble $step did not come to stand still"
    read -r _ x y w h <<<"$at"
    gone=$(grep -c '^QA bubble gone' "$log" || true)
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    for _ in $(seq 50); do [ "$(grep -c '^QA bubble gone' "$log")" -gt "$gone" ] && break; sleep 0.1; done
done

lead_character || fail "the character is no longer seen"
menu_pick "$log" "$bx" "$by" "설정 열기" || fail "the character's menu has no \"설정 열기\""
for _ in $(seq 100); do [ -n "$(dashboard)" ] && break; sleep 0.1; done
[ -n "$(dashboard)" ] || fail "the right-click's \"설정 열기\" did not bring the dashboard back"
echo "the right-click and \"설정 열기\" brought the dashboard back, as the tour said"
stop_cleanly "$log"
