#!/usr/bin/env bash
# A save that fails while the program runs: the start removes what a save cut short by a kill left
# beside the settings file (and nothing else of the folder); then, with the settings folder turned
# read-only, a switch changed on the settings page brings the character's bubble saying once that
# the settings cannot be kept, a second change says nothing more, and the file keeps what it held.
# Once the folder can be written again a change is saved, the file holds it and the bubble goes;
# when the folder turns read-only once more, the next change brings the bubble again: a new run of
# failed saves is news. In the language E2E_LANGUAGE names (Korean unless given), word for word.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
source "$(dirname "$0")/refused-saves.sh"
refused_saves e2e.savefails "$@"
file="$folder/e2e.savefails.plist"

# What a kill in the middle of a save leaves: a settings-sized temporary file of this suite's.
# Another domain's temporary file is not this start's to remove.
head -c 3000 /dev/urandom >"$folder/.e2e.savefails.plist.Xy12Ab"
head -c 3000 /dev/urandom >"$folder/.Kettlemoor.plist.Xy12Ab"

start_by_character e2e.savefails || fail "the program shows no character"
[ ! -e "$folder/.e2e.savefails.plist.Xy12Ab" ] || fail "the leftover of the cut-short save is still there"
[ -e "$folder/.Kettlemoor.plist.Xy12Ab" ] || fail "the start removed another domain's temporary file"
echo "the start removed the cut-short save's leftover and nothing else"

why=$(menu_pick "$log" "$bx" "$by" "$(words "설정 열기" "Open settings")") || fail "$why"
click_dash_button "$log" "$(words 설정 Settings)" || fail "the dashboard shows no \"$(words 설정 Settings)\""
switch=$(words 효과음 "Sound effects")
at=$(settled_dash_button "$log" "$switch") || fail "the settings page shows no \"$switch\" switch"
for _ in $(seq 100); do [ -f "$file" ] && break; sleep 0.1; done  # the first run's settings reach the file
[ -f "$file" ] || fail "the settings were never saved"
cp "$file" "$home/before.plist"

lock
# shellcheck disable=SC2086
xdotool mousemove $at click 1
echo "changed \"$switch\" at $at with the settings folder read-only"

notice=$(words "$file에 쓸 수 없어서 설정을 저장할 수 없어요. 이번에 바꾼 설정은 앱을 끄면 사라져요." \
    "$file can't be written, so settings can't be kept. Changes made now are lost when the app quits.")
# character_span: the character's window on screen, as "x width": the program's window that the
# window manager does not frame, larger than a pixel.
character_span() {
    xwininfo -root -children | awk '/\("Kettlemoor" "Kettlemoor"\)/ { split($(NF - 1), g, /[x+]/)
        if (g[1] > 40 && g[2] > 40 && !found) { print g[3], g[1]; found = 1 } }'
}
# told COUNT: waits until the bubble has said the notice COUNT times, pointing at the character as
# it came up (the character's head within the bubble's width, under the bubble's top by no more
# than twice its height), and until its window, once it stands still, still stands over the
# character, which may have moved meanwhile.
told() {
    local line=""
    for _ in $(seq 300); do
        line=$(said "$notice" | sed -n "$1p")
        [ -n "$line" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
        sleep 0.1
    done
    [ -n "$line" ] || fail "no bubble said \"$notice\" a ${1}. time within 30 s of the change"
    local frame w h x y hx hy
    frame=$(awk '{print $4}' <<<"$line")
    IFS='x+' read -r w h x y <<<"$frame"
    read -r hx hy <<<"$(grep -A1 -F "$line" "$log" | awk '$2 == "bubble" && $3 == "points" && !found {print $5, $6; found = 1}')"
    [ -n "$hx" ] || fail "the bubble at $frame points at nothing"
    [ "$hx" -ge "$x" ] && [ "$hx" -le $((x + w)) ] && [ "$hy" -ge "$y" ] && [ "$hy" -le $((y + 2 * h)) ] ||
        fail "the bubble at $frame does not point at the character's head at $hx,$hy"
    local at="" over="" cx cw bx2 bw
    for _ in $(seq 30); do
        at=$(bubble_window "$notice" 1) || break
        read -r cx cw <<<"$(character_span)"
        read -r _ bx2 _ bw _ <<<"$at"
        [ -n "$cx" ] && [ "$bx2" -lt $((cx + cw)) ] && [ $((bx2 + bw)) -gt "$cx" ] && over=yes && break
    done
    [ -n "$over" ] || fail "the bubble (${w}x$h) does not stand over the character (last at ${at:-none}, the character at $(character_span))"
    echo "the bubble says: ${line#* * * * }"
}
told 1

# Another change while the folder is still read-only fails as well, and is not told again.
# shellcheck disable=SC2086
xdotool mousemove $at click 1
sleep 3
[ "$(said "$notice" | wc -l)" -eq 1 ] || fail "the notice was shown more than once"
kill -0 "$pid" 2>/dev/null || fail "the program ended after its notice"
cmp -s "$file" "$home/before.plist" || fail "the read-only folder's settings file changed"
echo "a save that fails while the program runs is told once, on screen, and the file keeps what it held"

# The folder can be written again: the next change is saved, and the notice goes. Three presses
# since before.plist was taken: the file holds the switch turned the other way.
unlock
# shellcheck disable=SC2086
xdotool mousemove $at click 1
for _ in $(seq 100); do cmp -s "$file" "$home/before.plist" || break; sleep 0.1; done
! cmp -s "$file" "$home/before.plist" || fail "a change was not saved once the folder could be written again"
python3 - "$home/before.plist" "$file" <<'PY' || fail "the saved file does not hold the switch as it was changed"
import plistlib, sys
before, after = (plistlib.load(open(path, "rb")) for path in sys.argv[1:])
sys.exit(0 if after.get("friendSounds") is (not before.get("friendSounds", True)) else 1)
PY
for _ in $(seq 100); do gone_since "$notice" && break; sleep 0.1; done
gone_since "$notice" || fail "the notice stayed once the settings were saved again"
echo "with the folder writable again the change was saved, and the notice went"
cp "$file" "$home/saved.plist"
# Read-only again, well within the bubble's ten minutes: the failed save is told again.
lock
# shellcheck disable=SC2086
xdotool mousemove $at click 1
told 2
[ "$(said "$notice" | wc -l)" -eq 2 ] || fail "the notice was shown $(said "$notice" | wc -l) times"
cmp -s "$file" "$home/saved.plist" || fail "the read-only folder's settings file changed"
unlock
stop_cleanly "$log"
echo "a save that fails again after one that worked is told again on screen"
