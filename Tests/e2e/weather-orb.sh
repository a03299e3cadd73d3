#!/usr/bin/env bash
# With the weather window stored on, the orb stands on the desktop drawn whole (its glass, stand,
# sky and character: many colours where the bare desktop has one), and it goes on moving while
# only the changed pixels are sent: two shots a moment apart differ, but only in a small part
# of the orb.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
probe=$2
own_home
python3 - "$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist" <<'PY'
import plistlib, sys
plistlib.dump({"cursorBuddy": False, "nubbin.firstRun": True, "weatherWindow": True}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
PY

xdotool mousemove 0 0
"$program" >"$home/out.log" 2>"$home/err.log" &
pid=$!
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
# Start-up: until the orb is drawn in one place, its rows the same in two shots half a second
# apart (30 s at most).
before=""
for _ in $(seq 60); do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { cat "$home/out.log" "$home/err.log"; echo "the program ended on its own"; exit 1; }
    "$probe" shot "$home/a.png"
    drawn=$("$probe" rows "$home/a.png" 0 0 "$width" "$height")
    [ "$("$probe" colours "$home/a.png" 0 0 "$width" "$height")" -ge 40 ] && [ "$drawn" = "$before" ] && break
    before=$drawn
done
# What changes over a moment and a half.
sleep 1.5
"$probe" shot "$home/b.png"

colours=$("$probe" colours "$home/a.png" 0 0 "$width" "$height")
echo "the screen holds $colours colours"
[ "$colours" -ge 40 ] || { echo "no orb drawn on the desktop"; exit 1; }
# The orb is 160 x 186 points at the middle size step.
rows=$("$probe" rows "$home/a.png" 0 0 "$width" "$height")
echo "drawn rows: $rows"
moved=$("$probe" differ "$home/a.png" "$home/b.png" 0 0 "$width" "$height")
echo "$moved pixels changed in 1.5 s"
[ "$moved" -gt 0 ] || { echo "the orb stood still"; exit 1; }
[ "$moved" -lt $((160 * 186 / 2)) ] || { echo "most of the orb changed between two moments"; exit 1; }
stop_cleanly "$home/err.log" || exit 1
