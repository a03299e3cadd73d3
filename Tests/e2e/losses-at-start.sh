#!/usr/bin/env bash
# Two losses at one start are both told: with the settings file and the notes file both
# unreadable, the character's bubble tells of one, and once that is closed, of the other. With a
# loss still told, "말풍선으로 따라 하기" in the guide closes the dashboard and the tour starts once
# the loss is closed.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

folder=$(suite_folder e2e.twolosses)
printf 'not a property list' >"$folder/e2e.twolosses.plist"
printf '[{"id": ' >"$folder/StickyNotes.json"
settings_loss="설정 파일을 읽을 수 없어서"
notes_loss="포스트잇 파일을 읽을 수 없어서"

# shown TEXT: how many bubbles said a line holding TEXT so far.
shown() { grep '^QA bubble shown' "$log" | grep -cF "$1" || true; }
# close_bubble TEXT: clicks the standing bubble that says TEXT.
close_bubble() { click_bubble "$1" 1 || fail "no bubble saying \"$1\" came to stand still"; }

# The character runs to the pointer and stays by it; its bubble with it.
xdotool mousemove 300 300
start_suite e2e.twolosses
for _ in $(seq 300); do
    [ "$(shown "$settings_loss")" -ge 1 ] || [ "$(shown "$notes_loss")" -ge 1 ] && break
    sleep 0.1
done
if [ "$(shown "$notes_loss")" -ge 1 ]; then first=$notes_loss second=$settings_loss; else first=$settings_loss second=$notes_loss; fi
[ "$(shown "$first")" -eq 1 ] || fail "no bubble told of either loss within 30 s"
[ "$(shown "$second")" -eq 0 ] || fail "the second loss was told over the first one"
echo "the first loss told: \"$first…\""
close_bubble "$first"
for _ in $(seq 100); do [ "$(shown "$second")" -ge 1 ] && break; sleep 0.1; done
[ "$(shown "$second")" -eq 1 ] || fail "closing the first loss's bubble did not bring the second loss"
[ -n "$(find "$folder" -maxdepth 1 -name 'StickyNotes.json.broken*')" ] || fail "the unreadable notes file was not set aside"
echo "closing it brought the second: \"$second…\""

# The tour asked for with the second loss still told: the dashboard closes, the loss stays, and
# the tour's first line comes once the loss is closed.
# A second start opens the running copy's dashboard.
status=0
timeout 30 "$program" --qa-defaults e2e.twolosses >"$home/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start did not hand itself over (status $status): $(tail -n 5 "$home/second.out")"
click_dash_button "$log" "설정" || fail "the dashboard shows no \"설정\""
why=$(press_dash_button "사용법 다시 보기") || fail "$why"
click_dash_button "$log" "말풍선으로 따라 하기" || fail "the guide offers no \"말풍선으로 따라 하기\""
for _ in $(seq 100); do [ -z "$(xdotool search --onlyvisible --name '^브램블윅$' 2>/dev/null)" ] && break; sleep 0.1; done
[ -z "$(xdotool search --onlyvisible --name '^브램블윅$' 2>/dev/null)" ] || fail "the dashboard stayed open for the tour"
tour="(1/4) "
[ "$(shown "$tour")" -eq 0 ] || fail "the tour's line was said over the loss"
close_bubble "$second"
for _ in $(seq 100); do [ "$(shown "$tour")" -ge 1 ] && break; sleep 0.1; done
[ "$(shown "$tour")" -ge 1 ] || fail "the tour did not start once the loss was closed"
echo "the tour asked for meanwhile started once the loss was closed"
stop_cleanly "$log"
