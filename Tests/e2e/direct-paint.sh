#!/usr/bin/env bash
# A floating window repaints part of itself past Qt's backing store: the server holds exactly the
# new pixels in that part and the old ones elsewhere, and Qt painted nothing for it. Walking as a
# character does, it paints each frame past Qt without hearing of its moves; hidden and shown
# again elsewhere, it is painted and Qt knows its place.
set -euo pipefail
probe=$1
out=$(timeout 30 "$probe")
echo "$out"
[ "$(grep -c '^same$' <<<"$out")" = 3 ] || { echo "the window's pixels are not the pictures drawn"; exit 1; }
grep -q '^qt paints 0$' <<<"$out" || { echo "Qt painted the window again"; exit 1; }
walk=$(grep '^walk: ' <<<"$out") || { echo "the walk did not end"; exit 1; }
paints=$(sed 's/.*qt paints \([0-9]*\),.*/\1/' <<<"$walk")
# Each frame waits only for the copy of the one before; a few may go through Qt on a loaded machine.
[ "$paints" -lt 8 ] || { echo "the walk's frames went through Qt"; exit 1; }
grep -q 'moves heard 0$' <<<"$walk" || { echo "the program heard of its own moves"; exit 1; }
grep -q '^shown again: qt paints [1-9]' <<<"$out" || { echo "the window shown again was not painted"; exit 1; }
grep -q '^qt knows the place$' <<<"$out" || { echo "Qt lost the window's place"; exit 1; }
