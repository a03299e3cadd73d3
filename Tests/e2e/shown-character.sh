#!/usr/bin/env bash
# A user picks characters of each kind in 캐릭터 선택 and goes back to the dashboard's main page
# after each: the first breed stands beside the sample photo, which pictures it; a border collie,
# the cheese tabby cat and an imported Codex pet each stand in the header alone, the animals tab
# marks the kind chosen (the cat, then neither for the imported pet), and the pet's preview
# answers "이 캐릭터 쓰기" with "사용 중" while the pet takes the desktop. The pet taken again from
# the pet row with a new picture wears it on the desktop at once.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
suite=e2e.shown

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

# The pet is one square of this colour, drawn in every cell of its sheet; imported again, of red.
green=28A03C
red=C82828
# pet FOLDER ID NAME COLOUR: a Codex pet, its manifest and a sheet of 8 columns of 12 x 13 cells
# in 11 rows, each cell holding the square.
pet() {
    mkdir -p "$1"
    printf '{"id": "%s", "displayName": "%s"}' "$2" "$3" >"$1/pet.json"
    python3 - "$1/spritesheet.png" "$4" <<'PY'
import struct, sys, zlib
width, height = 96, 143
colour = bytes.fromhex(sys.argv[2]) + b"\xff"
rows = b""
for y in range(height):
    row = bytearray(width * 4)
    for x in range(width):
        if 2 <= x % 12 < 10 and 2 <= y % 13 < 12:
            row[4 * x:4 * x + 4] = colour
    rows += b"\0" + bytes(row)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
}
pet "$HOME/.codex/pets/moss" moss 이끼 $green

# The first text of the last logged dashboard page whose label holds TEXT, as "x y w h".
dash_text_holding() {
    awk -v want="$1" '
        $0 == "QA dash page" { found = "" }
        index($0, "QA dash text ") == 1 && found == "" {
            label = $0
            sub(/^QA dash text [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", label)
            if (index(label, want)) found = $4 " " $5 " " $6 " " $7
        }
        END { if (found != "") print found }' "$log"
}
# press LABEL: clicks the dashboard's button of that label once the character is off it. With the
# pointer in the window the character runs to the window's edge nearest the pointer, across the
# window when that edge changes, and steps aside from the pointer once it has seen it: a click made
# as the pointer jumps onto the button meets the character where it ran and never reaches the
# button. So the pointer goes first, and the click comes once the button looks the same in two
# shots a moment apart (a button that never stops changing is clicked after 20 looks).
press() {
    local at box
    at=$(settled_dash_button "$log" "$1") || return 1
    box=$(page_button_box dash "$log" "$1")
    # shellcheck disable=SC2086
    xdotool mousemove $at
    for _ in $(seq 20); do
        "$probe" shot "$home/press-before.png"
        sleep 0.2
        "$probe" shot "$home/press-after.png"
        # shellcheck disable=SC2086
        [ "$("$probe" differ "$home/press-before.png" "$home/press-after.png" $box)" -eq 0 ] && break
    done
    xdotool click 1
}
# main_page NAME: back to the main page, shot as NAME.png once the header names the character and
# its character has taken its first steps (the band stands still, settled_shot); sets header to
# the header's band, as "x y w h".
main_page() {
    press "뒤로" || fail "the picker has no 뒤로"
    wait_dash_button "$log" "캐릭터 선택" >/dev/null || fail "back, the dashboard shows no main page"
    local title window
    title=$(dash_text_holding " · ")
    [ -n "$title" ] || fail "the main page has no title line"
    read -r _ ty _ _ <<<"$title"
    window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' | sed -n 1p)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    header="$((X + 14)) $((ty - 24)) $((WIDTH - 28)) 64"
    # shellcheck disable=SC2086
    settled_shot "$home/$1.png" $header
}
# desktop_count COLOUR SHOT: the pixels of that colour in SHOT outside the dashboard's window.
desktop_count() {
    local window on_screen in_window
    window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' | sed -n 1p)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    on_screen=$("$probe" count "$home/$2.png" "$1" 0 0 1280 800)
    in_window=$("$probe" count "$home/$2.png" "$1" "$X" "$Y" "$WIDTH" "$HEIGHT")
    echo $((on_screen - in_window))
}
# shot_once NAME SECONDS TEST...: shoots the screen to NAME.png every tenth of a second until the
# command TEST, run on that shot, holds, for SECONDS at most: the page drawn after a press.
shot_once() {
    local name=$1 until=$(($(date +%s%N) + $2 * 1000000000))
    shift 2
    while :; do
        "$probe" shot "$home/$name.png"
        (eval "$*") >/dev/null 2>&1 && return 0
        [ "$(date +%s%N)" -lt "$until" ] || return 0
        sleep 0.1
    done
}
# marked LABEL SHOT: whether the picker cell of that label is drawn chosen in SHOT: a chosen
# cell's edge holds its border's colours, an unchosen one's only its fill.
marked() {
    local box x y w
    box=$(page_button_box dash "$log" "$1")
    [ -n "$box" ] || fail "the picker shows no \"$1\""
    read -r x y w _ <<<"$box"
    [ "$("$probe" colours "$home/$2.png" $((x + 15)) $((y + 1)) $((w - 30)) 3)" -gt 1 ]
}

start_by_character "$suite" || fail "the program shows no character"

why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
for button in "캐릭터 선택" "동물" "강아지" "마를로"; do press "$button" || fail "the dashboard shows no \"$button\""; done
main_page sample
photo=$(dash_text_holding "캐릭터 사진")
[ -n "$photo" ] || fail "the first breed stands without the sample photo that pictures it"
echo "the first breed stands beside the sample photo at $photo"

press "캐릭터 선택" && press "보더콜리" || fail "the picker shows no 보더콜리"
main_page collie
[ -z "$(dash_text_holding "캐릭터 사진")" ] || fail "the border collie stands beside the sample photo's dog"
# shellcheck disable=SC2086
[ "$("$probe" differ "$home/sample.png" "$home/collie.png" $photo)" -gt 1000 ] ||
    fail "the header still draws the sample photo where it stood beside the first breed"
# shellcheck disable=SC2086
[ "$("$probe" newcolours "$home/sample.png" "$home/collie.png" $header)" -gt 0 ] ||
    fail "the header shows none of the border collie's colours"
echo "the border collie stands in the header alone"

press "캐릭터 선택" && press "동물" || fail "the picker has no 동물 tab"
press "고양이" && press "치즈 태비" || fail "the picker shows no 치즈 태비"
shot_once cat-picker 1 'marked 고양이 cat-picker && ! marked 강아지 cat-picker'
marked 고양이 cat-picker || fail "with the cheese tabby chosen, 고양이 is not marked"
! marked 강아지 cat-picker || fail "with the cheese tabby chosen, 강아지 is still marked"
main_page cat
[ -z "$(dash_text_holding "캐릭터 사진")" ] || fail "the cat stands beside a photo"
# shellcheck disable=SC2086
[ "$("$probe" newcolours "$home/collie.png" "$home/cat.png" $header)" -gt 0 ] ||
    fail "the header shows none of the cheese tabby's colours"
echo "the cheese tabby is marked in the animals tab and stands in the header"

press "캐릭터 선택" && press "캐릭터" || fail "the picker has no 캐릭터 tab"
press "이끼" || fail "the pet row shows no Codex pet 이끼"
settled_dash_button "$log" "이 캐릭터 쓰기" >/dev/null || fail "the imported pet's preview offers no 이 캐릭터 쓰기"
"$probe" shot "$home/preview.png"
press "이 캐릭터 쓰기"
wait_page_text dash "$log" "사용 중" >/dev/null || fail "after 이 캐릭터 쓰기 the preview does not say 사용 중"
[ -z "$(dash_button "$log" "이 캐릭터 쓰기")" ] || fail "after 이 캐릭터 쓰기 the preview still offers it"
box=$(page_texts dash "$log" "사용 중" | tail -n 1)
# shellcheck disable=SC2016
shot_once in-use 1 '[ "$("$probe" differ "$home/preview.png" "$home/in-use.png" $box)" -gt 0 ] && [ "$(desktop_count $green in-use)" -gt 0 ]'
# shellcheck disable=SC2086
[ "$("$probe" differ "$home/preview.png" "$home/in-use.png" $box)" -gt 0 ] ||
    fail "the footer looks as it did before the press"
[ "$(desktop_count $green in-use)" -gt 0 ] || fail "the desktop's character is not the imported pet"
echo "the imported pet's preview says 사용 중 and the pet walks on the desktop"

press "뒤로" || fail "the preview has no 뒤로"
press "동물" || fail "back, the picker has no 동물 tab"
shot_once pet-picker 1 '! marked 강아지 pet-picker && ! marked 고양이 pet-picker'
! marked 강아지 pet-picker || fail "with the imported pet chosen, 강아지 is marked"
! marked 고양이 pet-picker || fail "with the imported pet chosen, 고양이 is marked"
main_page pack
# shellcheck disable=SC2086
[ "$("$probe" count "$home/pack.png" $green $header)" -gt 0 ] || fail "the header does not show the imported pet"
echo "the imported pet stands in the header, and the animals tab marks neither animal"

# The Codex application gives the pet a new picture under the same id; taken again from the pet
# row while it is the character shown, the desktop's character wears it without a restart.
pet "$HOME/.codex/pets/moss" moss 이끼 $red
press "캐릭터 선택" && press "캐릭터" || fail "the picker has no 캐릭터 tab"
press "이끼" || fail "the pet row shows no Codex pet 이끼"
wait_page_text dash "$log" "사용 중" >/dev/null || fail "the pet imported again is not the one in use"
for _ in $(seq 20); do
    sleep 0.5
    "$probe" shot "$home/again.png"
    [ "$(desktop_count $red again)" -gt 0 ] && [ "$(desktop_count $green again)" -eq 0 ] && break
done
[ "$(desktop_count $red again)" -gt 0 ] || fail "the desktop's character does not wear the pet's new picture"
[ "$(desktop_count $green again)" -eq 0 ] || fail "the desktop still shows the pet's first picture"
echo "imported again with a new picture, the pet wears it on the desktop"
stop_cleanly "$log"
