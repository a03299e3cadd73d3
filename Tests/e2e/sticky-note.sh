#!/usr/bin/env bash
# "포스트잇 붙이기" in the character's menu (under "데스크톱 친구") sticks a note on the desktop as a
# window of its own, ready for typing: what is typed into it is kept in the notes file, and the
# character leaves its place to type along by the note.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
notes="$XDG_DATA_HOME/Kettlemoor-suites/e2e.sticky/StickyNotes.json"

stored_text() {  # the text of the one stored note, once there is exactly one
    python3 - "$notes" 2>/dev/null <<'PY'
import json, sys
notes = json.load(open(sys.argv[1]))
if len(notes) != 1:
    sys.exit(1)
print(notes[0]["text"])
PY
}

start_by_character e2e.sticky || fail "the program shows no character"
before=$(shown_windows)

why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "포스트잇 붙이기") || fail "$why"
xdotool mousemove 200 620

for _ in $(seq 100); do stored_text >/dev/null && break; sleep 0.1; done
[ -n "$(stored_text && echo kept)" ] || fail "\"포스트잇 붙이기\" stored no note"
window=$(shown_since "$before") || fail "no note window came up"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "the note is a window of its own, ${WIDTH}x$HEIGHT at $X,$Y"
nx=$((X + WIDTH / 2)) ny=$((Y + HEIGHT / 2))
"$probe" shot "$home/note.png"

# Typed a key at a time, as a hand would, until the character is seen by the note (it walks
# across the screen to it).
typed="" along="" by_note="" home_colours=""
deadline=$((SECONDS + 20))
for word in buy milk and eggs before six then call mum about the weekend trip; do
    [ "$SECONDS" -lt "$deadline" ] || break
    xdotool type --delay 60 "$word "
    typed+="$word "
    "$probe" shot "$home/typing.png"
    by_note=$("$probe" where "$home/note.png" "$home/typing.png" | awk '$1 == "b" && NF == 3 {print $2, $3}')
    home_colours=$("$probe" colours "$home/typing.png" $((bx - 40)) $((by - 40)) 80 80)
    if [ -n "$by_note" ] && [ "$home_colours" -le 2 ]; then
        read -r cx cy <<<"$by_note"
        dx=$((cx - nx)) dy=$((cy - ny))
        [ "${dx#-}" -le 250 ] && [ "${dy#-}" -le 250 ] && along="$cx $cy" && break
    fi
done
for _ in $(seq 100); do [ "$(stored_text)" = "$typed" ] && break; sleep 0.1; done
[ "$(stored_text)" = "$typed" ] || fail "the note keeps \"$(stored_text)\" instead of \"$typed\""
echo "what was typed is kept: \"$typed\""
[ -n "$along" ] || fail "the character did not come to type along by the note (last seen at ${by_note:-none}, its place holding $home_colours colours)"
stop_cleanly "$log" || fail "the program did not end in order"
echo "the character typed along at $along, by the note"
