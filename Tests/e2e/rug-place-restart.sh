#!/usr/bin/env bash
# The rug from the stored settings, pulled by its middle across the desktop with the pointer,
# comes to rest there; the program is ended and started again over the same settings folder, and
# the rug lies where it was left instead of back at its first home.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
probe=$2
own_home
log="$home/err.log"
python3 - "$(suite_folder e2e.rugplace)/e2e.rugplace.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"cursorBuddy": False, "desktopRug": b'{"on":true,"face":"stripes"}'}, f, fmt=plistlib.FMT_BINARY)
PY
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

xdotool mousemove 0 0
"$probe" shot "$home/desktop.png"
# rug_at NAME: once two shots a second apart agree (the rug lies still), the middle of what the
# second shows beyond the bare desktop, as "x y" (the shot kept as NAME.png); fails without one.
rug_at() {
    local at="" before=""
    for _ in $(seq 30); do
        sleep 1
        "$probe" shot "$home/$1.png"
        at=$("$probe" where "$home/desktop.png" "$home/$1.png" | awk '$1 == "b" && NF == 3 {print $2, $3}')
        [ -n "$at" ] && [ -n "$before" ] && [ "$("$probe" differ "$home/before.png" "$home/$1.png" 0 0 1280 800)" -eq 0 ] &&
            { echo "$at"; return 0; }
        before=$at
        cp "$home/$1.png" "$home/before.png"
    done
    echo "no rug lying still on the desktop${at:+ (last seen at $at)}"
    return 1
}
start() {
    "$program" --qa-defaults e2e.rugplace >"$home/out.log" 2>"$log" &
    pid=$!
}

start
first=$(rug_at first) || fail "$first"
read -r fx fy <<<"$first"
echo "the rug lies at $fx,$fy"

# Pulled by its middle 420 to the right and 240 up, in small steps, and let go.
xdotool mousemove "$fx" "$fy" mousedown 1
for step in $(seq 1 20); do xdotool mousemove $((fx + step * 21)) $((fy - step * 12)); sleep 0.03; done
xdotool mouseup 1
xdotool mousemove 0 0
moved=$(rug_at moved) || fail "$moved"
read -r mx my <<<"$moved"
echo "pulled, it came to rest at $mx,$my"
far() { [ $((($1 - $3) * ($1 - $3) + ($2 - $4) * ($2 - $4))) -ge $(($5 * $5)) ]; }
far "$mx" "$my" "$fx" "$fy" 150 || fail "the pull did not move the rug (from $fx,$fy to $mx,$my)"

stop_cleanly "$log" || exit 1
start
again=$(rug_at again) || fail "$again"
read -r ax ay <<<"$again"
echo "started again, the rug lies at $ax,$ay"
# Laid flat, the rug's middle is the middle of the cloth's outline at rest, which may be crumpled:
# within half the rug's width of where it lay.
far "$ax" "$ay" "$mx" "$my" 128 && fail "the rug came back at $ax,$ay, not where it was left at $mx,$my"
far "$ax" "$ay" "$fx" "$fy" 150 || fail "the rug came back at its first home $ax,$ay"
# Nothing of the rug is left at its first home.
[ "$("$probe" differ "$home/desktop.png" "$home/again.png" $((fx - 40)) $((fy - 25)) 80 50)" -eq 0 ] ||
    fail "the started program draws something at the rug's first home"
stop_cleanly "$log" || exit 1
echo "the rug pulled to a new place lies there after a restart"
