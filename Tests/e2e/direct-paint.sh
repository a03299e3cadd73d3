#!/usr/bin/env bash
# A floating window repaints part of itself past Qt's backing store: the server holds exactly the
# new pixels in that part and the old ones elsewhere, and Qt painted nothing for it.
set -euo pipefail
probe=$1
out=$(timeout 30 "$probe")
echo "$out"
grep -q '^same$' <<<"$out" || { echo "the window's pixels are not the pictures drawn"; exit 1; }
grep -q '^qt paints 0$' <<<"$out" || { echo "Qt painted the window again"; exit 1; }
