#!/usr/bin/env bash
# Notes the disk refuses are told above the note typed into: with the notes' folder read-only,
# typing in a sticky note brings the bubble saying the notes cannot be saved, and it stands above
# the note while typing goes on. Once the folder takes the notes again, the next save goes through
# and the notice goes. In the language E2E_LANGUAGE names (Korean unless given), word for word.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
source "$(dirname "$0")/refused-saves.sh"
refused_saves e2e.stickyloss "$@"
notes="$folder/StickyNotes.json"
notice=$(words "$notes에 쓸 수 없어서 포스트잇을 저장하지 못했어요. 지금 적은 메모는 앱을 끄면 사라져요." \
    "Sticky notes can't be saved to $notes. What you write on them now is lost when the app quits.")
# stacked_above A B: whether, of the screen's windows, the one holding window A stands above the
# one holding window B (xwininfo lists the root's children from the top down).
stacked_above() {
    xwininfo -root -tree | awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
        /^     0x/ { top++ }
        $1 == a { at = top } $1 == b { bt = top }
        END { exit !(at && bt && at < bt) }'
}

start_by_character e2e.stickyloss || fail "the program shows no character"
before=$(shown_windows)
why=$(menu_pick "$log" "$bx" "$by" "$(words "데스크톱 친구" "Desktop friends")" "$(words "포스트잇 붙이기" "Add a sticky note")") ||
    fail "$why"
window=""
for _ in $(seq 100); do
    window=$(comm -13 <(echo "$before") <(shown_windows) | sed -n 1p)
    [ -n "$window" ] && [ -f "$notes" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no note window came up"
eval "$(xdotool getwindowgeometry --shell "$window")"
nx=$((X + WIDTH / 2)) ny=$((Y + HEIGHT / 2))
echo "the note stands at $X,$Y (${WIDTH}x$HEIGHT)"

lock
xdotool mousemove "$nx" "$ny" click 1
xdotool type --delay 60 "buy milk "
line=""
for _ in $(seq 300); do
    line=$(said "$notice" | tail -n 1)
    [ -n "$line" ] && break
    sleep 0.1
done
[ -n "$line" ] || fail "no bubble said \"$notice\" within 30 s of typing"
IFS='x+' read -r w h _ _ <<<"$(awk '{print $4}' <<<"$line")"
bubble=""
for id in $(shown_windows); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] && bubble=$id
done
[ -n "$bubble" ] || fail "no window of the notice's bubble (${w}x$h)"
echo "typing in the note with its folder read-only brought the notice"

# Typing on: the note keeps the keys, and the notice stands above it.
xdotool type --delay 60 "and eggs "
above=""
for _ in $(seq 100); do stacked_above "$bubble" "$window" && above=yes && break; sleep 0.1; done
[ -n "$above" ] || fail "the notice stands behind the note it speaks of"
! gone_since "$notice" || fail "the notice went while the notes could not be saved"
echo "typing on, the notice stands above the note"

unlock
xdotool type --delay 60 "today"
for _ in $(seq 100); do grep -q 'buy milk and eggs today' "$notes" 2>/dev/null && break; sleep 0.1; done
grep -q 'buy milk and eggs today' "$notes" || fail "the note was not saved once the folder took it again"
for _ in $(seq 100); do gone_since "$notice" && break; sleep 0.1; done
gone_since "$notice" || fail "the notice stayed once the notes were saved again"
echo "the notes were saved again and the notice went"
stop_cleanly "$log"
