#!/usr/bin/env bash
# The guard's card stands above the character's head: the nudge about a game's window comes up
# over the character, clear of it. The paw then asks the game to close, the game asks whether to
# save, and the card that tells the user to answer that question leaves it in view even with the
# character standing right under it: its pixels stay as they were before the card came.
set -euo pipefail
. "$(dirname "$0")/../wait-for.sh"
program=$1
probe=$2
asker=$3
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
# The whole day on every day, one drift block enough for a nudge, the cat with its paw up 2 s and
# not playing on the screen's edge meanwhile (where the character is looked for).
python3 - "$(suite_folder e2e.asked)/e2e.asked.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.needed": 1, "drift.cat": True, "drift.paw": True, "drift.pawSeconds": 2.0,
                   "drift.catPlays": False, "drift.hours": b'{"start":0,"end":0,"weekdaysOnly":false}'}, f, fmt=plistlib.FMT_BINARY)
PY
# The window manager asks the windows to close: it must be up first.
for _ in $(seq 300); do xprop -root _NET_SUPPORTED 2>/dev/null | grep _NET_CLOSE_WINDOW >/dev/null && break; sleep 0.1; done

# A game whose window asks whether to save before it closes, in front.
"$asker" asks steam >"$home/steam.log" 2>&1 &
pids+=($!)
game=""
for _ in $(seq 200); do game=$(xdotool search --onlyvisible --class '^steam$' 2>/dev/null | sed -n 1p) && [ -n "$game" ] && break; sleep 0.1; done
[ -n "$game" ] || { cat "$home/steam.log"; echo "the game's window did not show"; exit 1; }
xdotool windowmove --sync "$game" 700 80
# Another program's window in front first, which the guard counts neither way.
"$probe" window qa.bramblewick.other >"$home/other.log" 2>&1 &
pids+=($!)
other=""
for _ in $(seq 200); do other=$(xdotool search --onlyvisible --class '^qa.bramblewick.other$' 2>/dev/null | sed -n 1p) && [ -n "$other" ] && break; sleep 0.1; done
[ -n "$other" ] || { cat "$home/other.log"; echo "the other window did not show"; exit 1; }
xdotool windowmove --sync "$other" 700 300
xdotool windowactivate --sync "$other"

# The character is led to the lower left and rests there; then the game comes in front.
start_by_character e2e.asked --qa-drift-block 2 || fail "the program shows no character"
xdotool windowactivate --sync "$game"
wait_for "$log" '^QA drift card nudge' 30 >/dev/null || fail "no nudge about the game"
wait_for "$log" '^QA drift card shown ' >/dev/null || fail "the nudge card did not show"
read -r cw ch cx cy <<<"$(grep '^QA drift card shown ' "$log" | tail -n 1 | awk '{split($5, f, /[x+]/); print f[1], f[2], f[3], f[4]}')"
echo "the nudge card: ${cw}x$ch at $cx,$cy; the character at $bx,$by"
[ $((cy + ch)) -le "$by" ] || fail "the card reaches below the character's middle at $by"
[ $((cx + cw / 2 - bx)) -le 60 ] && [ $((bx - cx - cw / 2)) -le 60 ] || fail "the card is not centred over the character"

# Uncaught, the paw asks the game to close and the game asks its question.
question=""
for _ in $(seq 150); do question=$(xdotool search --onlyvisible --name '^저장할까요\?$' 2>/dev/null | sed -n 1p) && [ -n "$question" ] && break; sleep 0.1; done
[ -n "$question" ] || fail "the game did not ask whether to save"
placed "$question"
read -r qx qy qw qh <<<"$(xwininfo -id "$question" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ +Width:/ {w = $NF} /^ +Height:/ {h = $NF} END {print x, y, w, h}')"
echo "the question: ${qw}x$qh at $qx,$qy"
# The pointer just left of the question's lower middle: the character stands under it, and a
# card above the character would stand on the question.
xdotool mousemove $((qx + qw / 2 - 40)) $((qy + qh - 10))
# The character walks there: the question's area is taken once two shots of it in a row agree.
"$probe" shot "$home/question.png"
settled=""
for _ in $(seq 60); do
    sleep 0.25
    "$probe" shot "$home/again.png"
    if [ "$("$probe" differ "$home/question.png" "$home/again.png" "$qx" "$qy" "$qw" "$qh")" -eq 0 ]; then
        settled=yes
        break
    fi
    mv "$home/again.png" "$home/question.png"
done
[ -n "$settled" ] || fail "the question's area did not come to rest with the character under it"
shown=$(grep -c '^QA drift card shown ' "$log")
wait_for "$log" '^QA drift card asked(what: "steam")' 10 >/dev/null || fail "no card about the question"
for _ in $(seq 50); do [ "$(grep -c '^QA drift card shown ' "$log")" -gt "$shown" ] && break; sleep 0.1; done
read -r cw ch cx cy <<<"$(grep '^QA drift card shown ' "$log" | tail -n 1 | awk '{split($5, f, /[x+]/); print f[1], f[2], f[3], f[4]}')"
# The card is shot once it is drawn: its area differs from before it came (half a second at most).
for _ in $(seq 5); do
    "$probe" shot "$home/asked.png"
    [ "$("$probe" differ "$home/question.png" "$home/asked.png" "$cx" "$cy" "$cw" "$ch")" -gt 0 ] && break
    sleep 0.1
done
echo "the card about the question: ${cw}x$ch at $cx,$cy"
changed=$("$probe" differ "$home/question.png" "$home/asked.png" "$qx" "$qy" "$qw" "$qh")
[ "$changed" -eq 0 ] || fail "$changed pixels of the game's question changed when the card came: the card covers it"
kill -0 "${pids[0]}" 2>/dev/null || fail "the game ended without being answered"
stop_cleanly "$log" || fail "the program did not end in order"
echo "the card stood above the character and left the game's question in view"
