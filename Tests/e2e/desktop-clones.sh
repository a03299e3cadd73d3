#!/usr/bin/env bash
# The desktop clones switched on in the stored settings show from the start along the bottom of
# the screen, bob while they stand and wander about. Only where a clone was and is now is painted
# again, so a bob or a walk must leave no trail: after 10 s the clones cover about as many pixels
# as at first.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
probe=$2
own_home
python3 - "$(suite_folder e2e.clones)/e2e.clones.plist" <<'PY'
import json, plistlib, sys
spots = [{"id": "00000000-0000-4000-8000-00000000000%d" % i, "x": x, "y": 0.1} for i, x in enumerate((0.2, 0.5, 0.8))]
clones = {"on": True, "clones": spots, "moves": True, "interacts": False, "tag": False, "train": False}
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"cursorBuddy": False, "nubbin.firstRun": True, "desktopClones": json.dumps(clones).encode()}, f, fmt=plistlib.FMT_BINARY)
PY

read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
lower="0 $((height / 2)) $width $((height / 2))"
watch_scene e2e.clones "$lower" || exit 1

shown() { "$probe" differ "$home/desktop.png" "$home/$1.png" $lower; }
clones=$(shown first) clonesLast=$(shown last)
# A clone that sits or naps shows one still picture for seconds on end, and all three may do so
# through the first second (about one run in six): then the 10 s after it must show the motion.
moved=$("$probe" differ "$home/first.png" "$home/second.png" $lower)
later=$("$probe" differ "$home/second.png" "$home/last.png" $lower)
echo "clones: $clones pixels, then $clonesLast; $moved changed in a second, $later in the 10 s after"
[ "$clones" -gt 1000 ] || { echo "no clones along the bottom"; exit 1; }
[ "$moved" -gt 0 ] || [ "$later" -gt 0 ] || { echo "the clones neither bob nor walk"; exit 1; }
# A trail left behind by a bob or a walk would only add pixels.
[ "$clonesLast" -lt $((clones * 13 / 10)) ] || { echo "the clones leave a trail"; exit 1; }

stop_cleanly "$home/err.log" || exit 1
echo "the clones stand, bob and wander without trails"
