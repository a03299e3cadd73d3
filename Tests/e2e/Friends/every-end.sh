#!/usr/bin/env bash
# Whatever the program has shown or started, its end is orderly. Two friends start already paired
# (stored-pair.sh); Bram's copy, a bare test run with its cursor friend, the user's own Claude Code
# for the chat and the season board on, then shows each of these once: Anna's walkie-talkie voice
# reaching his player and her visit (walkie-sound.sh; whether it is heard is the walkie-talkie
# walk's test, not this one's), a focus session, the season board, a sticky note, each page of
# the dashboard, the chat with the AI program's child running (a stand-in claude that reads what
# it is given and sleeps 60 s), the calendar alerts turned on while Evolution Data Server's
# registry does not answer (stopped), and last a line typed into the note. Then it is ended by
# $E2E_END: "term" (SIGTERM), "ctrlq" (Ctrl+Q in the note) or "display" (the X server gone). It
# must be gone within 5 s with status 0 and no crash line, with none of its processes left (the
# stand-in and its child among them, nor the stand-in's work folder), and the typed line in the
# notes file.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
end=${E2E_END:-term}
[ -x /usr/libexec/evolution-source-registry ] || { echo "skipped: no Evolution Data Server here"; exit 77; }
source "$here/stored-pair.sh"
source "$here/walkie-sound.sh"
home=$work  # where the character's screenshots go (lead_character)
log="$work/bram.log"
registry=""
# A registry left stopped is let go first; the copies' clean-up then reads the walk's status.
trap 'walked=$?; [ -z "$registry" ] || kill -CONT "$registry" 2>/dev/null; (exit "$walked"); two_copies_cleanup' EXIT

# The user's Claude Code: notes its PID and folder, starts a child that sleeps 60 s and notes it,
# reads what it is given and waits for the child.
mkdir -p "$work/bin"
cat >"$work/bin/claude" <<SH
#!/bin/sh
sleep 60 &
echo "\$!" >>"$work/claude.child"
echo "\$\$ \$(pwd)" >>"$work/claude.ran"
cat >/dev/null
wait
SH
chmod 755 "$work/bin/claude"

suite=e2e.ends
bramSuite=$suite bramArgs=(--qa-defaults "$suite")
bramEnv+=("PATH=$work/bin:$PATH")
sound_server
pair_start '{"social.voice": true}' \
    '{"social.voice": true, "cursorBuddy": true, "season.on": true, "assistant.byo.provider": "claude", "assistant.byo.method": "cli"}'
ours() { xdotool search --onlyvisible --pid "$bram" 2>/dev/null | sort || true; }
open_chat
before=$(ours)
# The visit may leave again before the talk is over: Bram's windows are noted all the while.
while :; do ours; sleep 0.2; done >"$work/bram-windows" &
watching=$!
pids+=("$watching")  # stopped by the clean-up when the talk fails
talk_to_bram received
kill "$watching"
[ -n "$(comm -13 <(echo "$before") <(sort -u "$work/bram-windows"))" ] || fail "Anna's voice brought no visit to Bram's screen"
echo "Anna's voice reached Bram's player, and she visits"
xdotool windowminimize "$annaChat"  # out of the way of Bram's character and dashboard

# Bram's character, led to the lower left, away from the copies' rooms along the top and bottom.
new_window() {  # the first window of Bram's shown since BEFORE, waited for up to 15 s
    local window=""
    for _ in $(seq 150); do
        window=$(comm -13 <(echo "$1") <(ours) | sed -n 1p)
        [ -n "$window" ] && break
        sleep 0.1
    done
    echo "$window"
}
# pick WIDTH TITLE...: from the menu of Bram's character, found afresh left of x WIDTH.
pick() {
    local why
    lead_character 0 200 "$1" 480 || fail "Bram's copy shows no character"
    shift
    why=$(menu_pick "$log" "$bx" "$by" "$@") || fail "$why"
    xdotool mousemove 640 400
}

before=$(ours)
pick 700 "데스크톱 친구" "놀이" "시즌 뽑기판"
board=$(new_window "$before")
[ -n "$board" ] || fail "\"시즌 뽑기판\" showed no board"
eval "$(xdotool getwindowgeometry --shell "$board")"
xdotool windowmove "$board" $((1280 - WIDTH)) 40  # the upper right, clear of the character's way
echo "the board: ${WIDTH}x$HEIGHT"
echo "the season board is on show"

before=$(ours)
pick 700 "데스크톱 친구" "포스트잇 붙이기"
note=$(new_window "$before")
[ -n "$note" ] || fail "\"포스트잇 붙이기\" showed no note"
eval "$(xdotool getwindowgeometry --shell "$note")"
xdotool windowmove "$note" $((1270 - WIDTH)) $((790 - HEIGHT))  # the lower right, clear of the dashboard
echo "a sticky note is stuck on the desktop"

# Each page of the dashboard, from its main page and back with Escape.
lead_character 0 200 700 480 || fail "Bram's copy shows no character"
why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
dashboard=$(front_window "$bram") || fail "\"설정 열기\" brought no dashboard to the front"
xdotool windowraise "$dashboard"  # above the board and the note
on_main_page() { [ -n "$(dash_button "$log" 더보기)" ]; }  # the tile no page has
for page in 클리너 보안 "캐릭터 선택" 꾸미기 "펫 키우기" 설정 "AI 비서"; do
    for _ in 1 2 3; do  # a click the page took while it was laid out again is made again
        click_dash_button "$log" "$page" || fail "the dashboard shows no \"$page\""
        for _ in $(seq 50); do on_main_page || break; sleep 0.1; done
        on_main_page || break
    done
    on_main_page && fail "a click on \"$page\" did not open its page"
    [ "$page" = "AI 비서" ] && break
    xdotool key Escape
    wait_dash_button "$log" 더보기 >/dev/null || fail "Escape on the page \"$page\" did not go back"
done
echo "each page of the dashboard was shown"

# The chat, answered by the user's own AI program, which is left at work.
send=$(settled_dash_button "$log" "보내기") || fail "the chat shows no send button"
read -r sx sy <<<"$send"
why=$(click_field "$log" $((sx - 150)) "$sy") || fail "$why"
xdotool type --delay 60 "hello there"
xdotool key Return
wait_for "$work/claude.ran" . 30 >/dev/null 2>&1 || fail "the chat did not run the AI program"
echo "the chat's AI program runs: $(cat "$work/claude.ran")"

# The calendar alerts turned on while the registry does not answer: it is started on Bram's own
# session bus (inside his host's namespace, where the bus lives) and stopped.
bus=$(tr '\0' '\n' <"/proc/$bram/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
on_bram_bus() { ip netns exec "$BW_HOST_B_NETNS" env DBUS_SESSION_BUS_ADDRESS="$bus" "$@"; }
on_bram_bus dbus-send --session --print-reply --dest=org.gnome.evolution.dataserver.Sources5 / \
    org.freedesktop.DBus.Peer.Ping >/dev/null || fail "Bram's bus started no Evolution Data Server registry"
registry=$(on_bram_bus dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.gnome.evolution.dataserver.Sources5 | awk '/uint32/ {print $2}')
[ -n "$registry" ] || fail "no PID of the registry on Bram's bus"
kill -STOP "$registry"
click_dash_button "$log" "비서 설정" || fail "the chat page shows no \"비서 설정\""
click_dash_button "$log" "캘린더 일정 알림" 0 || fail "the assistant's settings show no calendar switch turned off"
sleep 1.5  # the alerts' first reach for the stopped registry: nothing the copy logs tells of it
echo "the calendar alerts were turned on with the registry stopped"

# A focus session, from the character's menu left of the dashboard: last of the menu's picks, since
# the session's bubble goes with the character.
eval "$(xdotool getwindowgeometry --shell "$dashboard")"
before=$(ours)
pick "$X" "데스크톱 친구" "집중 시작"
[ -n "$(new_window "$before")" ] || fail "the focus session showed nothing"
sleep 12  # the session's bubble takes its place on the desktop
echo "a focus session runs"

# A line typed into the note, at an ordinary pace, and the end right after its last key.
eval "$(xdotool getwindowgeometry --shell "$note")"
why=$(click_field "$log" $((X + WIDTH / 2)) $((Y + HEIGHT / 2))) || fail "$why"
typed="call mum about the weekend"
xdotool type --delay 60 "$typed"
# Keys the X server still holds when it is killed reach no program: the display is taken away once
# the note is drawn at rest, its last key shown; the other ends come right after the last key.
[ "$end" != display ] || settled_shot "$work/typed.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
case $end in
    term) kill -TERM "$bram" ;;
    ctrlq) xdotool key ctrl+q ;;
    display) kill "$E2E_XSERVER_PID" ;;
    *) fail "no such end: $end" ;;
esac
began=$(date +%s%N)
for _ in $(seq 50); do kill -0 "$bram" 2>/dev/null || break; sleep 0.1; done
took=$((($(date +%s%N) - began) / 1000000))
kill -0 "$bram" 2>/dev/null && fail "Bram's copy still runs 5 s after the end ($end) began"
rm -f "$work/bram/pid"
status=0
wait "${copy_jobs[bram]}" || status=$?
why=$(ended_well "$status" "$log" "($end)") || fail "$why"
! grep -q 'X11 connection broke' "$log" || fail "Bram's copy ended through Qt's own end for a broken connection"
echo "Bram's copy ended ($end) with status 0 after $took ms"

left=""
while read -r ran folder; do
    kill -0 "$ran" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$ran/stat" 2>/dev/null)" != Z ] && left+=" claude $ran"
    case $folder in *kettlemoor-ask-*) [ ! -e "$folder" ] || left+=" its folder $folder" ;; esac
done <"$work/claude.ran"
while read -r child; do
    kill -0 "$child" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$child/stat" 2>/dev/null)" != Z ] && left+=" its child $child"
done <"$work/claude.child"
[ -z "$left" ] || fail "left after the end ($end):$left"

kept=$(python3 - "$work/bram/ended/StickyNotes.json" <<'PY' || true
import json, sys
print("\n".join(note["text"] for note in json.load(open(sys.argv[1]))))
PY
)
grep -qxF "$typed" <<<"$kept" || fail "the notes file keeps \"$kept\", not the typed \"$typed\""
echo "nothing of Bram's copy is left, and the note keeps \"$typed\""

kill -CONT "$registry"
registry=""
sleep 2  # the registry answers now: nothing of the ended copy may be there to hear it
