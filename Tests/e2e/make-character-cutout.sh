#!/usr/bin/env bash
# --make-character as a user runs it on three photos: an 800 x 800 head-and-shoulders portrait,
# whose shoulders the frame cuts at the bottom and both sides, keeps head and shoulders (the printed
# "잘라낸 WxH" and the written cut-out reach the frame's sides and nearly its top to bottom); so does
# a close portrait whose shirt leaves the frame at both sides 5 % of the height below the shoulder
# line, a band across the picture's lower part as grass would be; the shipped sample photo keeps its
# dog without the grass under it (the cut ends at the dog's feet). Close selfies before a light warm
# wall, grained and turned 5° either way, keep their heads and are not said to be hard to see, nor
# to look left.
set -euo pipefail
program=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8

fail() { echo "$1"; exit 1; }
# cut <folder> <picture>: runs the maker and prints the cut-out's "W H" from its line.
cut() {
    local out
    out=$("$program" --make-character "$1" "$2" 2>"$home/err.log") || fail "--make-character on $2 ended with status $?: $(tail -n 5 "$home/err.log")"
    echo "$out" >&2
    echo "$out" >"$home/maker.log"
    sed -n 's/.*, 잘라낸 \([0-9]*\)x\([0-9]*\), .*/\1 \2/p' <<<"$out"
}
# png_size <file>: "W H" of a PNG, read from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

read -r w h <<<"$(cut "$home/portrait" "$root/Tests/Kettlemoor/Fixtures/portrait-head-and-shoulders.png")"
[ -n "${w:-}" ] || fail "the portrait's line shows no cut-out size"
[ "$w" -ge 780 ] && [ "$h" -ge 650 ] || fail "the portrait was cut to ${w}x$h: its shoulders are gone"
[ "$(png_size "$home/portrait/cutout-normal.png")" = "$w $h" ] || fail "the written cut-out is not ${w}x$h"
echo "the portrait keeps head and shoulders: ${w}x$h"

read -r w h <<<"$(cut "$home/close" "$root/Tests/Kettlemoor/Fixtures/portrait-close-shoulders.png")"
[ -n "${w:-}" ] || fail "the close portrait's line shows no cut-out size"
# The head's top is at y 70: head, neck and shirt make 800 x 730; the head and neck alone 250 x 417.
[ "$w" -ge 780 ] && [ "$h" -ge 700 ] || fail "the close portrait was cut to ${w}x$h: its shirt is gone"
[ "$(png_size "$home/close/cutout-normal.png")" = "$w $h" ] || fail "the written cut-out is not ${w}x$h"
echo "the close portrait keeps head and shoulders: ${w}x$h"

# Close selfies before a light warm wall, with a grain of their own and turned both ways, keep
# head and shoulders too (the shirt alone would be 800 x 225), and none is said to be hard to see.
for shot in "2 5" "6 -5"; do
    read -r seed degrees <<<"$shot"
    python3 "$root/Tests/e2e/close-portrait.py" "$home/selfie-$seed.png" "$seed" "$degrees"
    read -r w h <<<"$(cut "$home/selfie-$seed" "$home/selfie-$seed.png")"
    [ -n "${w:-}" ] || fail "the selfie turned $degrees° shows no cut-out size"
    [ "$w" -ge 780 ] && [ "$h" -ge 700 ] || fail "the selfie turned $degrees° was cut to ${w}x$h: its head is gone"
    ! grep -q "주인공이 잘 안 보여요" "$home/maker.log" || fail "the selfie turned $degrees° is said to be hard to see"
    ! grep -q "왼쪽을 보는 것 같아" "$home/maker.log" || fail "the selfie turned $degrees°, its face to the camera, is said to look left"
    echo "the selfie turned $degrees° keeps head and shoulders: ${w}x$h"
done

read -r w h <<<"$(cut "$home/sample" "$root/Resources/marlo.jpg")"
[ -n "${w:-}" ] || fail "the sample's line shows no cut-out size"
# The dog spans 520 x 297 pixels of the 640 x 640 photo; the grass under it would make it 315 high.
[ "$w" -le 530 ] && [ "$h" -le 302 ] && [ "$h" -ge 290 ] || fail "the sample photo was cut to ${w}x$h, not to its dog"
[ "$(png_size "$home/sample/cutout-normal.png")" = "$w $h" ] || fail "the written cut-out is not ${w}x$h"
echo "the sample photo keeps its dog without the grass: ${w}x$h"
