#!/usr/bin/env bash
# The hanging friends and the meadow switched on in the stored settings show from the start: the
# friends hang in the upper half of the screen and sway in the light wind, the meadow's friends
# stand along the bottom. Only what changed is painted again, so a sway or a walk must leave no
# trail: after 10 s the friends cover about as many pixels as at first.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
probe=$2
own_home
python3 - "$(suite_folder e2e.friends)/e2e.friends.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"cursorBuddy": False, "nubbin.firstRun": True, "hangingFriends": b'{"on":true}', "meadowFriends": b'{"on":true}'}, f,
                  fmt=plistlib.FMT_BINARY)
PY

read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
upper="0 0 $width $((height / 2))" lower="0 $((height * 3 / 4)) $width $((height / 4))"
watch_scene e2e.friends "$upper" "$lower" || exit 1

# shown SHOT AREA: how many pixels of the area differ from the desktop alone.
shown() { "$probe" differ "$home/desktop.png" "$home/$1.png" $2; }
hanging=$(shown first "$upper") meadow=$(shown first "$lower")
swayed=$("$probe" differ "$home/first.png" "$home/second.png" $upper)
hangingLast=$(shown last "$upper") meadowLast=$(shown last "$lower")
echo "hanging friends: $hanging pixels, then $hangingLast; $swayed changed in a second; meadow: $meadow pixels, then $meadowLast"
[ "$hanging" -gt 1000 ] || { echo "no hanging friends in the upper half"; exit 1; }
[ "$meadow" -gt 1000 ] || { echo "no meadow friends along the bottom"; exit 1; }
[ "$swayed" -gt 0 ] || { echo "the hanging friends do not sway in the light wind"; exit 1; }
# A trail left behind by a sway or a walk would only add pixels.
[ "$hangingLast" -lt $((hanging * 13 / 10)) ] || { echo "the hanging friends leave a trail"; exit 1; }
[ "$meadowLast" -lt $((meadow * 13 / 10)) ] || { echo "the meadow friends leave a trail"; exit 1; }

stop_cleanly "$home/err.log" || exit 1
echo "the hanging friends sway and the meadow friends stand, without trails"
