#!/usr/bin/env bash
# A user makes a character in 캐릭터 선택 → 새 캐릭터 만들기 from close portraits as a camera takes
# them, softened by the lens, grained, one of them saved as a JPEG of quality 35, each chosen for
# the slot 평소 in the file dialog in turn. First a portrait before patches of the person's own
# colours, which no cut can tell apart, and a bookshelf with nobody before it: the page says that
# the main figure is hard to see. Then a
# face before a window with sky (the JPEG), a dark face before a dark wall and a face near the
# colour of a light warm wall: each time the slot's preview shows the face and most of head and
# shirt, of the wall hardly anything, and the page says nothing of a figure hard to see. Saved with
# "저장하고 이 캐릭터로 바꾸기", the character on the desktop shows the last one's face. A second
# start in English says the same of the patches, in English.
set -euo pipefail
program=$1
probe=$2
here=$(dirname "$0")
source "$here/wait-for.sh"
own_home
export LANG=C.UTF-8
pids=()
log=""

fail() { echo "$1"; [ -z "$log" ] || grep -v '^QA dash \(button\|text\)' "$log" | tail -n 40; exit 1; }
portrait() { python3 "$here/camera-portrait.py" "$@"; }

mkdir -p "$home/Pictures"
drawing=()
for kind in patches bookshelf window dark-wall warm-wall; do
    portrait draw "$kind" "$home/Pictures/$kind.png" &
    drawing+=($!)
done
for p in "${drawing[@]}"; do wait "$p" || fail "a portrait could not be drawn"; done
"$probe" jpeg "$home/Pictures/window.png" "$home/Pictures/window.jpg" 35 || fail "the window portrait could not be saved as a JPEG"

# The labels of the walk, by language: the menu's row, the pages' buttons, the slot, its removal,
# its touching up, the file dialog's title, the save and the note on a figure hard to see.
labels() {
    if [ "$1" = en ]; then
        open="Open settings" choose="Choose character" new="Make a new character" slot="Usual picture"
        remove="Usual picture: remove" touch="Usual picture: touch up background"
        dialog_title="Pick a picture of its usual look" save="Save and switch to this character"
        hard_to_see="The main figure is hard to see. A picture with one large subject works best."
    else
        open="설정 열기" choose="캐릭터 선택" new="새 캐릭터 만들기" slot="평소 그림" remove="평소 그림 빼기"
        touch="평소 배경 다듬기" dialog_title="평소 모습이 담긴 그림을 골라 주세요"
        save="저장하고 이 캐릭터로 바꾸기" hard_to_see="주인공이 잘 안 보여요. 한 대상만 크게 찍힌 그림이 좋아요."
    fi
}

# into_creator LANGUAGE SUITE: starts the program in that language and opens the creator's page.
into_creator() {
    export LANGUAGE=$1
    labels "$1"
    log="$home/$1.log"
    start_by_character "$2" || fail "$1: the program shows no character"
    menu_pick "$log" "$bx" "$by" "$open" || fail "$1: the character's menu has no \"$open\""
    click_dash_button "$log" "$choose" || fail "$1: the dashboard shows no \"$choose\""
    click_dash_button "$log" "$new" || fail "$1: the picker shows no \"$new\""
    wait_dash_button "$log" "$slot" >/dev/null || fail "$1: the creator shows no slot \"$slot\""
    window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' | sed -n 1p)
}

# pick FILE: chooses the picture for the slot in its file dialog, the picture before taken out
# first; returns once the slot shows a picture again, its cut done.
pick() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ -n "$(dash_button "$log" "$remove")" ]; then
        bring_dash_button "$log" "$remove" >/dev/null || fail "the slot's \"$remove\" cannot be brought into the window"
        click_dash_button "$log" "$remove" || fail "the slot's \"$remove\" did not take its click"
        for _ in $(seq 100); do [ -z "$(dash_button "$log" "$remove")" ] && break; sleep 0.1; done
        [ -z "$(dash_button "$log" "$remove")" ] || fail "the picture taken out stays in the slot"
    fi
    bring_dash_button "$log" "$slot" >/dev/null || fail "the slot \"$slot\" cannot be brought into the window"
    click_dash_button "$log" "$slot" || fail "the slot \"$slot\" did not take its click"
    dialog=$(framed_window "^$dialog_title\$") || fail "the slot opened no file dialog"
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break; sleep 0.1; done
    # The dialog's file name field has the keyboard focus; a whole path there opens that file.
    xdotool type --delay 30 "$1"
    xdotool key Return
    for _ in $(seq 100); do xwininfo -id "$dialog" 2>/dev/null | grep IsViewable >/dev/null || break; sleep 0.1; done
    for _ in $(seq 600); do [ -n "$(dash_button "$log" "$remove")" ] && return 0; sleep 0.1; done
    fail "$(basename "$1"): the slot shows no picture 60 s after it was chosen"
}

# box LABEL: the box of the page's button of that label ("x y w h"), or nothing.
box() { page_button_box dash "$log" "$1"; }

into_creator ko e2e.creator.camera
# What the desktop shows of faces before the character is made: the window's own pictures aside.
size=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
eval "$(xdotool getwindowgeometry --shell "$window")"
dashboard="$X $Y $WIDTH $HEIGHT"
"$probe" shot "$home/desktop-before.png"
# shellcheck disable=SC2086
faces_before=$(portrait skin "$home/desktop-before.png" warm-wall 0 0 $size $dashboard)

for picture in patches.png bookshelf.png; do
    pick "$home/Pictures/$picture"
    wait_page_text dash "$log" "$hard_to_see" >/dev/null ||
        fail "$picture: the page does not say \"$hard_to_see\" of a figure no cut can tell from its background"
    echo "$picture: the page says the main figure is hard to see"
done

for picture in window.jpg dark-wall.png warm-wall.png; do
    pick "$home/Pictures/$picture"
    [ -z "$(page_texts dash "$log" "$hard_to_see")" ] || fail "$picture: the page says \"$hard_to_see\" of a close portrait cut right"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    at=$(bring_dash_button "$log" "$slot") || fail "the slot \"$slot\" cannot be brought into the window"
    read -r sx sy sw sh <<<"$at"
    # The pointer leaves the slot, which it would light up.
    xdotool mousemove 1 1
    settled_shot "$home/slot.png" "$sx" "$sy" "$sw" "$sh"
    # The picture stands 6 pixels inside the slot's rounded box, under the slot's two buttons.
    # shellcheck disable=SC2046
    kept=$(portrait cut "$home/slot.png" "$home/Pictures/${picture%.*}.png.parts" $((sx + 6)) $((sy + 6)) \
        $((sw - 12)) $((sh - 12)) $(box "$remove") $(box "$touch"))
    echo "$picture: the slot's preview at $sx,$sy keeps $kept"
    read -r _ face _ head _ body _ background _ <<<"$kept"
    awk -v f="$face" -v h="$head" -v b="$body" -v g="$background" 'BEGIN {exit !(f >= 0.9 && h >= 0.75 && b >= 0.75 && g <= 0.1)}' ||
        fail "$picture: the preview keeps $kept (wanted: the face 0.9 or more, head and body 0.75 or more, the background 0.1 or less)"
done

# The save takes the press once the previews are done; it leaves the creator for the picker.
for _ in $(seq 90); do
    [ -n "$(page_texts dash "$log" "$new")" ] || break
    at=$(dash_button "$log" "$save")
    # shellcheck disable=SC2086
    [ -z "$at" ] || xdotool mousemove $at click 1
    sleep 1
done
[ -z "$(page_texts dash "$log" "$new")" ] || fail "\"$save\" did not save the character"
eval "$(xdotool getwindowgeometry --shell "$window")"
dashboard="$X $Y $WIDTH $HEIGHT"
faces=0
for _ in $(seq 60); do
    "$probe" shot "$home/desktop.png"
    # shellcheck disable=SC2086
    faces=$(portrait skin "$home/desktop.png" warm-wall 0 0 $size $dashboard)
    [ "$faces" -ge $((faces_before + 60)) ] && break
    sleep 0.5
done
echo "the desktop outside the dashboard shows $faces pixels of the face's colour, $faces_before before the save"
[ "$faces" -ge $((faces_before + 60)) ] || fail "the saved character on the desktop shows no face"
stop_cleanly "$log" || exit 1

into_creator en e2e.creator.camera.en
pick "$home/Pictures/patches.png"
wait_page_text dash "$log" "$hard_to_see" >/dev/null ||
    fail "patches.png: the English page does not say \"$hard_to_see\""
echo "patches.png: the English page says the main figure is hard to see"
stop_cleanly "$log" || exit 1
echo "camera-like close portraits keep face, head and shirt in the creator without a note, the saved character shows its face, and patches no cut can tell apart are said to be hard to see in Korean and English"
