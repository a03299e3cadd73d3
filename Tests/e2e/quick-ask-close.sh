#!/usr/bin/env bash
# An Alt-click on a desktop clone opens the quick ask above it; one short click in another
# program's window, pressed and let go at once, closes it.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
probe=$2
window_probe=$3
own_home
export LANGUAGE=ko LANG=C.UTF-8
python3 - "$(suite_folder e2e.quickask)/e2e.quickask.plist" <<'PY'
import json, plistlib, sys
clones = {"on": True, "clones": [{"id": "00000000-0000-4000-8000-000000000001", "x": 0.5, "y": 0.1}],
          "moves": False, "interacts": False, "tag": False, "train": False}
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"cursorBuddy": False, "nubbin.firstRun": True, "desktopClones": json.dumps(clones).encode()}, f, fmt=plistlib.FMT_BINARY)
PY
fail() { echo "$1"; tail -n 40 "$home/err.log"; exit 1; }

# Another program's window along the top, away from the clone and the panel above it.
"$window_probe" 40 40 300 160 >"$home/window.out" 2>&1 &
window=$!
trap 'kill "$window" 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
wait_for "$home/window.out" '^shown' || fail "the other program's window did not show"

watch_scene e2e.quickask || exit 1
# The cursor friend went after the pointer in the upper left corner; the clone stands below.
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
read -r _ cx cy < <("$probe" where "$home/desktop.png" "$home/last.png" 0 $((height / 2)) "$width" $((height / 2)) |
    awk '$1 == "b" && NF == 3')
[ -n "${cx:-}" ] || fail "no clone on the screen"
above="$((cx - 300 < 0 ? 0 : cx - 300)) $((cy - 400 < 0 ? 0 : cy - 400)) 600 400"
"$probe" shot "$home/before.png"

xdotool mousemove "$cx" "$cy" keydown alt click 1 keyup alt
open=0
for _ in $(seq 50); do
    sleep 0.2
    "$probe" shot "$home/open.png"
    open=$("$probe" differ "$home/before.png" "$home/open.png" $above)
    [ "$open" -gt 5000 ] && break
done
[ "$open" -gt 5000 ] || fail "an Alt-click on the clone opened no quick ask ($open pixels changed)"
echo "the quick ask is open above the clone ($open pixels)"

# Pressed and let go with no pause between: far shorter than any look at the buttons.
xdotool mousemove 190 120 click 1
left=$open
for _ in $(seq 50); do
    sleep 0.2
    "$probe" shot "$home/after.png"
    left=$("$probe" differ "$home/before.png" "$home/after.png" $above)
    [ "$left" -lt 2000 ] && break
done
[ "$left" -lt 2000 ] || fail "a short click in another window left the quick ask open ($left pixels still changed)"
echo "a short click in another window closed the quick ask"
stop_cleanly "$home/err.log"
