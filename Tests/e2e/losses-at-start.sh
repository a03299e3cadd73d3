#!/usr/bin/env bash
# Two losses at one start are both told: with the settings file and the notes file both
# unreadable, the character's bubble tells of one, and once that is closed, of the other. With a
# loss still told, "말풍선으로 따라 하기" in the guide closes the dashboard and the tour starts once
# the loss is closed.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
pids=()
fail() { echo "$1"; grep -v '^QA dash \(button\|text\)' "$log" | tail -n 40; exit 1; }

folder=$(suite_folder e2e.twolosses)
printf 'not a property list' >"$folder/e2e.twolosses.plist"
printf '[{"id": ' >"$folder/StickyNotes.json"
settings_loss="설정 파일을 읽을 수 없어서"
notes_loss="포스트잇 파일을 읽을 수 없어서"

# shown TEXT: how many bubbles said a line holding TEXT so far.
shown() { grep '^QA bubble shown' "$log" | grep -cF "$1" || true; }
# bubble_window TEXT: waits up to 20 s for the last bubble that said TEXT to stand still at its
# place for a second, and prints its window as "id x y w h".
bubble_window() {
    local line="" w h at before="" still=0
    for _ in $(seq 100); do
        line=$(grep '^QA bubble shown' "$log" | grep -F "$1" | tail -n 1 || true)
        [ -n "$line" ] && break
        sleep 0.1
    done
    [ -n "$line" ] || return 1
    IFS='x+' read -r w h _ _ <<<"$(awk '{print $4}' <<<"$line")"
    for _ in $(seq 40); do
        at=$(for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] && echo "$id $X $Y $WIDTH $HEIGHT"
        done | sed -n 1p)
        if [ -n "$at" ] && [ "$at" = "$before" ]; then still=$((still + 1)); else still=0; fi
        [ "$still" -ge 2 ] && { echo "$at"; return 0; }
        before=$at
        sleep 0.5
    done
    return 1
}
# close_bubble TEXT: clicks the standing bubble that says TEXT.
close_bubble() {
    local id x y w h
    read -r id x y w h <<<"$(bubble_window "$1")" || fail "no bubble saying \"$1\" came to stand still"
    [ -n "$id" ] || fail "no bubble saying \"$1\" came to stand still"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# The character runs to the pointer and stays by it; its bubble with it.
xdotool mousemove 300 300
"$program" --qa-defaults e2e.twolosses >"$home/out.log" 2>"$log" &
pid=$!
pids+=("$pid")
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
window=$(xdotool search --onlyvisible --name '^브램블윅$' 2>/dev/null | sed -n 1p || true)
[ -n "$window" ] || fail "the dashboard did not open"
eval "$(xdotool getwindowgeometry --shell "$window")"
box=$(bring_dash_button "$log" "사용법 다시 보기") || fail "$box"
read -r px py pw ph <<<"$box"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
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
