#!/usr/bin/env bash
# A test run on a bare settings suite (--qa-defaults with no social test named) keeps to what the
# user chose: started with nothing stored, it switches none of the friend features on; started with
# the friend link the user switched on, a pairing joined from its nearby page asks the user in a
# window of its own, with the check number the friend's copy shows, and pairs only once the user
# says yes. The friend's copy (Anna, on host A) runs the scripted host's pairing; Bram, on host B,
# is the bare suite (tools/zeroconf-hosts.sh, Tests/e2e/Friends/friend-copy.sh).
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
source "$here/friend-pair.sh"
home=$work
xdotool mousemove 640 400
switches='["social.on", "social.voice", "social.remoteHelp", "office.on", "netplay.on", "social.throw"]'

# A bare suite with none of the switches stored: once it has started, none is on.
BW_COPY_SETTINGS='{"social.on": false}' copy solo "$BW_HOST_B_NETNS" "$BW_HOST_B_BUS" Solo top qa.e2e.solo \
    --qa-defaults qa.e2e.solo
wait_for "$work/solo.log" '^QA on ' 60 >/dev/null || fail "the bare suite's copy logged nothing"
# written: whether the copy has written settings of its own: the file holds a key beyond those
# friend-copy.sh stored before it started.
written() {
    python3 - "$(cat "$work/solo/settings")" <<'PY'
import plistlib, sys
stored = {"cursorBuddy", "nubbin.firstRun", "social.on", "social.nickname", "social.room", "social.room.edge"}
try:
    sys.exit(0 if set(plistlib.load(open(sys.argv[1], "rb"))) - stored else 1)
except (OSError, plistlib.InvalidFileException):
    sys.exit(1)
PY
}
for _ in $(seq 300); do written && break; sleep 0.1; done
written || fail "the bare suite's copy wrote no settings of its own"
on=$(python3 - "$(cat "$work/solo/settings")" "$switches" <<'PY'
import json, os, plistlib, sys
stored = plistlib.load(open(sys.argv[1], "rb")) if os.path.exists(sys.argv[1]) else {}
print(" ".join(key for key in json.loads(sys.argv[2]) if stored.get(key) is True))
PY
)
[ -z "$on" ] || fail "a bare suite switched on: $on"
! grep -q '^QA check ' "$work/solo.log" || fail "a bare suite answered a pairing by itself"
end_copy solo
echo "a bare suite switched none of the friend features on"

# Anna shows a code (the scripted host); Bram, the user's bare suite with the friend link stored
# on, joins it from his nearby page.
copy anna "$BW_HOST_A_NETNS" "$BW_HOST_A_BUS" Anna bottom qa.e2e.anna --qa-defaults qa.e2e.anna --qa-host "$work/code" \
    --qa-pair-only
BW_COPY_SETTINGS='{"cursorBuddy": true}' copy bram "$BW_HOST_B_NETNS" "$BW_HOST_B_BUS" Bram top qa.e2e.bram \
    --qa-defaults qa.e2e.bram
anna=$(cat "$work/anna/pid") bram=$(cat "$work/bram/pid")
for _ in $(seq 300); do [ -s "$work/code" ] && break; sleep 0.1; done
[ -s "$work/code" ] || fail "Anna's copy wrote no pairing code"
code=$(head -n 1 "$work/code" | tr -cd '0-9')
log="$work/bram.log"
lead_character || fail "Bram's character did not show"
menu_pick "$log" "$bx" "$by" "데스크톱 친구" "친구" "친구 추가…" ||
    fail "Bram's character's menu has no \"데스크톱 친구\" > \"친구\" > \"친구 추가…\""
# The page's window: the largest of that name (a title's leader window is another one).
window="" area=0
for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$bram" --name '^근처 친구$' >/dev/null 2>&1 && break
    sleep 0.1
done
# The window manager puts the window in its place first.
for id in $(xdotool search --onlyvisible --pid "$bram" --name '^근처 친구$' 2>/dev/null || true); do placed "$id"; done
for id in $(xdotool search --onlyvisible --pid "$bram" --name '^근처 친구$' 2>/dev/null || true); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ $((WIDTH * HEIGHT)) -gt "$area" ] && area=$((WIDTH * HEIGHT)) window=$id
done
[ -n "$window" ] || fail "\"친구 추가…\" opened no nearby page"
eval "$(xdotool getwindowgeometry --shell "$window")"
# in_window LABEL: the middle of that button of the page, once it lies inside the window.
in_window() {
    local box
    box=$(page_button_box nearby "$log" "$1")
    [ -n "$box" ] || return 1
    awk -v y="$Y" -v h="$HEIGHT" '{ if ($2 < y + 20 || $2 + $4 > y + h) exit 1; print int($1 + $3 / 2), int($2 + $4 / 2) }' <<<"$box"
}
# The nearby page lists Anna's computer once it has seen her code shown.
picker=""
for _ in $(seq 300); do
    picker=$(page_button nearby "$log" "친구 컴퓨터")
    [ -n "$picker" ] && break
    sleep 0.1
done
[ -n "$picker" ] || fail "Bram's nearby page never offered a computer that shows a code"
# Adding a friend lies at the page's end, below the window's fold: the wheel brings it in.
for _ in $(seq 10); do
    picker=$(in_window "친구 컴퓨터") && break
    xdotool mousemove $((X + 6)) $((Y + HEIGHT / 2)) click --repeat 10 --delay 40 5
    for _ in $(seq 10); do in_window "친구 컴퓨터" >/dev/null && break; sleep 0.1; done
done
[ -n "$picker" ] || fail "the wheel did not bring the computer picker into the window"
# The page may still be scrolling: the picker is taken once it stands the same in two looks
# (a second at most).
for _ in $(seq 5); do
    sleep 0.2
    at=$(in_window "친구 컴퓨터") && [ "$at" = "$picker" ] && break
    picker=$at
done
picker=$(in_window "친구 컴퓨터") || fail "the computer picker went away"
shown=$(menus_shown "$log")
# The clicks in his windows go past his character, which follows the pointer.
# shellcheck disable=SC2086
why=$(click_field "$log" $picker) || fail "$why"
at=$(menu_row "$log" Anna "$shown") || fail "the picker offers no \"Anna\": $at"
# shellcheck disable=SC2086
xdotool mousemove $at click 1
# The code field, a button or a text by its placeholder.
field=$(page_button nearby "$log" "6자리 코드")
[ -n "$field" ] || field=$(wait_page_text nearby "$log" "6자리 코드" | tail -n 1 | awk '{print int($1 + $3 / 2), int($2 + $4 / 2)}')
[ -n "$field" ] || fail "the nearby page shows no code field once Anna's computer is picked"
# shellcheck disable=SC2086
why=$(click_field "$log" $field) || fail "$why"
xdotool type --delay 80 "$code"
before=$(xdotool search --onlyvisible --pid "$bram" 2>/dev/null | sort)
connect=$(settled_page_button nearby "$log" "연결") || fail "the nearby page shows no \"연결\""
# shellcheck disable=SC2086
why=$(click_field "$log" $connect) || fail "$why"
echo "Bram picked Anna's computer and typed her code $code"

# Anna's scripted copy says yes by itself and logs its check number; Bram's copy asks him.
wait_for "$work/anna.log" '^QA check ' 60 >/dev/null || fail "Anna's copy got no pairing request"
check=$(grep -m1 '^QA check ' "$work/anna.log")
check=${check#QA check }
wait_for "$log" '^QA alert ' 30 >/dev/null || fail "Bram's copy asked nothing"
asked=$(grep -m1 '^QA alert ' "$log")
[[ "$asked" == *"확인 숫자 $check"* ]] || fail "Bram's question does not show Anna's check number $check: $asked"
card=""
for _ in $(seq 100); do
    card=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --pid "$bram" 2>/dev/null | sort) | sed -n 1p)
    [ -n "$card" ] && break
    sleep 0.1
done
[ -n "$card" ] || fail "Bram's copy showed no window with its question"
echo "Bram's copy asks in a window of its own: ${asked#QA alert }"
sleep 2
! grep -q '^QA friends \["Anna' "$log" || fail "Bram's copy paired before he answered"
# Return would refuse; the button that pairs comes before it.
xdotool windowactivate --sync "$card" 2>/dev/null || true
for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$card" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$card" ] || fail "the window with Bram's question did not take the keyboard"
xdotool key shift+Tab space
wait_for "$log" '^QA friends \["Anna' 60 >/dev/null || fail "Bram said yes, but his copy did not pair with Anna"
echo "once Bram said yes, his copy paired with Anna"
