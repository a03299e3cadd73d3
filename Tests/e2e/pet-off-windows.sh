#!/usr/bin/env bash
# The character keeps off every window of the program the pointer is in, not only the active
# dashboard: the lunch window, the nearby page, a file dialog, and a page that opens under a pointer
# that does not move. For each, with the pointer resting on one of its controls, the window's
# pixels around the pointer are the same as once the pointer (and the character with it) went far
# away, and a click on the control reaches it, not the character. Nor does it stand on a window the
# pointer is not in: the dashboard under its About box, or beside the pointer just right of it; nor
# on a sticky note the pointer rests on.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
# The file dialogs open in the user's Pictures folder, not among the shots this walk takes at home.
mkdir -p "$home/Pictures"
log="$home/err.log"
pids=()

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
hot_downs() { grep -c '^QA hot down' "$log" || true; }
shown() { xwininfo -id "$1" 2>/dev/null | grep 'Map State: IsViewable' >/dev/null; }
# gone WINDOW: waits until the window is no longer shown (5 s at most).
gone() {
    for _ in $(seq 50); do shown "$1" || return 0; sleep 0.1; done
    fail "the window $1 is still shown"
}

# place_of WINDOW: sets X Y WIDTH HEIGHT to where the window's own pixels are, its title bar left
# out, once the window manager has put it there: five looks a fifth of a second apart agree (10 s
# at most). A dialog can show first over its parent, at the parent's place, and take its own size
# and place only later on a busy machine.
place_of() {
    local at before="" same=0
    for _ in $(seq 50); do
        at=$(xwininfo -id "$1" | awk '
            /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
            /^ +Width:/ {w = $NF} /^ +Height:/ {h = $NF} END {print x, y, w, h}')
        if [ "$at" = "$before" ]; then same=$((same + 1)); else same=0; fi
        [ "$same" -ge 4 ] && break
        before=$at
        sleep 0.2
    done
    read -r X Y WIDTH HEIGHT <<<"$at"
}

# shown_window NAME: waits for the program's visible window titled NAME that the window manager
# frames and sets window to it and X Y WIDTH HEIGHT to its place; fails when none shows.
shown_window() {
    local framed="" area=0 id
    window=""
    for _ in $(seq 100); do
        framed=$(xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | grep -Fxf <(framed_windows) || true)
        [ -n "$framed" ] && break
        sleep 0.1
    done
    # Of the framed windows by that name (a title's leader window among them), the largest.
    for id in $framed; do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ $((WIDTH * HEIGHT)) -gt "$area" ] && area=$((WIDTH * HEIGHT)) window=$id
    done
    [ -n "$window" ] || return 1
    place_of "$window"
    echo "$1: ${WIDTH}x$HEIGHT at $X,$Y"
}

# differs_around NAME A B PX PY CX CY CW CH: how many pixels differ between shots A and B in the
# window (X Y WIDTH HEIGHT) within 150 px of the pointer at PX,PY, above the control (CX CY CW CH)
# under it and beside it, where the character stands when it comes to the pointer. The control
# itself (its hover) and what lies below it (a tooltip) are left out, and so is a change of 16
# levels or less (a faint tint of a few levels along a button's edge, seen on a loaded machine; the
# character's own pixels differ from a page's by far more).
differs_around() {
    local a=$2 b=$3 px=$4 py=$5 cx=$6 cy=$7 cw=$8 ch=$9 total=0 n
    local left=$((px - 150)) right=$((px + 150)) top=$((py - 150))
    [ "$left" -ge "$X" ] || left=$X
    [ "$right" -le $((X + WIDTH)) ] || right=$((X + WIDTH))
    [ "$top" -ge "$Y" ] || top=$Y
    # shellcheck disable=SC2046
    for box in "$left $top $((right - left)) $((cy - top))" \
        "$left $cy $((cx - left)) $ch" \
        "$((cx + cw)) $cy $((right - cx - cw)) $ch"; do
        read -r bx0 by0 bw0 bh0 <<<"$box"
        [ "$bw0" -gt 0 ] && [ "$bh0" -gt 0 ] || continue
        n=$("$probe" differ "$a" "$b" "$bx0" "$by0" "$bw0" "$bh0" 16)
        total=$((total + n))
    done
    echo "$total"
}

# kept_off NAME PX PY CX CY CW CH: with the pointer resting at PX,PY on the control (CX CY CW CH)
# of the window NAME (X Y WIDTH HEIGHT), once the character's walk outside the window has ended,
# no pixel of the character is in the window around it;
# then the pointer goes back there and clicks, and the click does not reach the character.
kept_off() {
    local name=$1 px=$2 py=$3 changed
    at_rest "$home/$name" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "$name: the character did not stop walking"
    "$probe" shot "$home/$name-on.png"
    xdotool mousemove 1 1
    at_rest "$home/$name" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "$name: the character did not stop walking"
    # A field's caret blinks: one of a few shots over a second and a half shows it as it was.
    for _ in 1 2 3 4 5; do
        "$probe" shot "$home/$name-away.png"
        changed=$(differs_around "$name" "$home/$name-on.png" "$home/$name-away.png" "$px" "$py" "$4" "$5" "$6" "$7")
        [ "$changed" -eq 0 ] && break
        sleep 0.3
    done
    [ "$changed" -eq 0 ] || fail "$name: $changed pixels around the pointer changed once it went away: the character stood in the window"
    xdotool mousemove "$px" "$py"
    at_rest "$home/$name" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "$name: the character did not stop walking"
    downs=$(hot_downs)
    xdotool click 1
    sleep 1  # a click the character takes is logged at once: this second without one is the check
    [ "$(hot_downs)" = "$downs" ] || fail "$name: the click on the control reached the character"
    echo "$name: the character kept off the window and the click reached the control"
}

# The user switched the friend link on before, so the character's menu offers the nearby page.
python3 - "$(suite_folder e2e.petoffwindows)/e2e.petoffwindows.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"social.on": True}, f, fmt=plistlib.FMT_BINARY)
PY
start_by_character e2e.petoffwindows || fail "the program shows no character"

# The lunch window, its lever under the pointer: the click pulls it.
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "놀이" "점심 뽑기") || fail "$why"
shown_window "점심 뽑기" || fail "\"점심 뽑기\" opened no lunch window"
lever=$(settled_page_button lunch "$log" "레버 당기기") || fail "the lunch window shows no \"레버 당기기\""
read -r px py <<<"$lever"
read -r cx cy cw ch <<<"$(page_button_box lunch "$log" "레버 당기기")"
xdotool mousemove "$px" "$py"
celebrations=$(grep -c '^QA celebrate' "$log" || true)
kept_off lunch "$px" "$py" "${cx%.*}" "${cy%.*}" "${cw%.*}" "${ch%.*}"
wait_for "$log" '^QA celebrate' 5 >/dev/null
[ "$(grep -c '^QA celebrate' "$log" || true)" -gt "$celebrations" ] || fail "the click on \"레버 당기기\" pulled no lever"
xdotool windowclose "$window"
gone "$window"

# The nearby page, its switch under the pointer: the click turns it off.
lead_character || fail "the character is gone after the lunch window"
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "친구" "친구 추가…") || fail "$why"
shown_window "근처 친구" || fail "\"친구 추가…\" opened no nearby page"
switch=$(settled_page_button nearby "$log" "근처 친구 켜기" 1) || fail "the nearby page shows no \"근처 친구 켜기\" on"
read -r px py <<<"$switch"
read -r cx cy cw ch <<<"$(page_button_box nearby "$log" "근처 친구 켜기" 1)"
xdotool mousemove "$px" "$py"
kept_off nearby "$px" "$py" "${cx%.*}" "${cy%.*}" "${cw%.*}" "${ch%.*}"
for _ in $(seq 50); do [ -n "$(page_button nearby "$log" "근처 친구 켜기" 0)" ] && break; sleep 0.1; done
[ -n "$(page_button nearby "$log" "근처 친구 켜기" 0)" ] || fail "the click on \"근처 친구 켜기\" did not turn it off"
xdotool windowclose "$window"
gone "$window"

# A page that opens under a pointer that does not move: the "설정" tile is pressed and the pointer
# stays where it was while the settings page takes the main page's place.
lead_character || fail "the character is gone after the nearby page"
why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
shown_window '(브램블윅|Bramblewick)' || fail "\"설정 열기\" opened no dashboard"
tile=$(settled_dash_button "$log" "설정") || fail "the dashboard shows no \"설정\" tile"
read -r px py <<<"$tile"
xdotool mousemove "$px" "$py"
at_rest "$home/tile" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "the character did not stop walking by the \"설정\" tile"
xdotool click 1
wait_dash_button "$log" "로그인 시 자동 실행" >/dev/null || fail "the \"설정\" tile did not open the settings page"
place_of "$window"
# Only the pixels around the pointer count: nothing is hovered there that was not before.
kept_off page "$px" "$py" "$px" "$py" 1 1

# on_none NAME FRAME WINDOW...: with the pointer resting where it is, none of the character's
# colours is in any of the windows ("x y w h", the parts of them a still pointer leaves alone): no
# colour covers 20 pixels of one once the pointer has come that covered none once the pointer (and
# the character with it) went far away. The dashboard's live figures change their digits, never
# their colours. The character's walk is watched outside FRAME ("x y w h", the dashboard's whole
# frame), where it stands: inside it the header's and the figures' changes would hide its end.
on_none() {
    local name=$1 frame=$2 fresh at
    shift 2
    at=$(xdotool getmouselocation | awk '{split($1, x, ":"); split($2, y, ":"); print x[2], y[2]}')
    # shellcheck disable=SC2086
    at_rest "$home/$name" $frame || fail "$name: the character did not stop walking"
    "$probe" shot "$home/$name-on.png"
    xdotool mousemove 1 799
    # shellcheck disable=SC2086
    at_rest "$home/$name" $frame || fail "$name: the character did not stop walking"
    "$probe" shot "$home/$name-away.png"
    for box in "$@"; do
        # shellcheck disable=SC2086
        fresh=$("$probe" newcolours "$home/$name-away.png" "$home/$name-on.png" $box)
        [ "$fresh" -eq 0 ] || fail "$name: $fresh colours came into the window at $box with the pointer at $at: the character stood on it"
    done
    # shellcheck disable=SC2086
    xdotool mousemove $at
    echo "$name: the character stood on none of the windows"
}

# The dashboard's main page again, its About box ("더보기" ▸ "정보") in front of it and the pointer
# resting on the box's text: the character keeps off the box and the dashboard behind it. The
# dashboard counts below its header, which shows the character itself.
xdotool key Escape
wait_dash_button "$log" "더보기" >/dev/null || fail "Esc did not bring the dashboard's main page back"
dashboard=$window
place_of "$dashboard"
read -r _ tiles _ _ <<<"$(page_button_box dash "$log" "클리너")"
tiles=${tiles%.*}
below_header="$X $tiles $WIDTH $((Y + HEIGHT - tiles))"
dash_frame="$X $Y $WIDTH $HEIGHT"
more=$(settled_dash_button "$log" "더보기") || fail "the dashboard shows no "더보기""
read -r _ more_y <<<"$more"
shown=$(menus_shown "$log")
click_dash_button "$log" "더보기" || fail "the "더보기" tile did not take its click"
about_row=$(menu_row "$log" "정보" "$shown") || fail ""더보기" opened no menu with "정보""
# shellcheck disable=SC2086
xdotool mousemove $about_row click 1
# Of the windows by that name, the one the window manager frames besides the dashboard.
about=""
for _ in $(seq 100); do
    about=$(xdotool search --onlyvisible --pid "$pid" --name '^(브램블윅|Bramblewick)$' 2>/dev/null | grep -vx "$dashboard" |
        grep -Fxf <(framed_windows) | sed -n 1p || true)
    [ -n "$about" ] && break
    sleep 0.1
done
[ -n "$about" ] || fail ""정보" opened no About box"
place_of "$about"
echo "the About box: ${WIDTH}x$HEIGHT at $X,$Y"
xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT / 3))
on_none about "$dash_frame" "$X $Y $WIDTH $HEIGHT" "$below_header"
xdotool windowactivate --sync "$about" key Return
for _ in $(seq 50); do xwininfo -id "$about" 2>/dev/null | grep IsViewable >/dev/null || break; sleep 0.1; done

# The pointer just right of the dashboard, level with its "더보기" tile: the character stands
# beside it, not on the tile.
place_of "$dashboard"
xdotool mousemove $((X + WIDTH + 6)) "$more_y"
on_none beside "$dash_frame" "$below_header"

# A file dialog, from the character picker's "가져오기…" (a ChatGPT pet sheet); the pointer rests on
# its Cancel button, at the bottom right, and the click closes it.
click_dash_button "$log" "캐릭터 선택" || fail "the dashboard shows no \"캐릭터 선택\" tile"
click_dash_button "$log" "가져오기…" || fail "the character picker shows no \"가져오기…\""
title='ChatGPT .*pet\.json.*'
shown_window "$title" || fail "\"가져오기…\" opened no file dialog"
px=$((X + WIDTH - 52)) py=$((Y + HEIGHT - 27))
xdotool mousemove "$px" "$py"
kept_off "file-dialog" "$px" "$py" $((px - 60)) $((py - 18)) 120 36
for _ in $(seq 50); do shown "$window" || break; sleep 0.1; done
! shown "$window" || fail "the click on the file dialog's Cancel did not close it"

# A sticky note from the character's menu, a few words typed into it, then the pointer resting on
# its paper: the character stands on no part of the note (its shadow's margin left out).
lead_character || fail "the character is gone after the file dialog"
ours() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }
before=$(ours)
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "포스트잇 붙이기") || fail "$why"
note=""
for _ in $(seq 100); do
    note=$(comm -13 <(echo "$before") <(ours) | sed -n 1p)
    [ -n "$note" ] && break
    sleep 0.1
done
[ -n "$note" ] || fail "\"포스트잇 붙이기\" showed no note"
xdotool type --delay 60 "buy milk "
place_of "$note"
echo "the note: ${WIDTH}x$HEIGHT at $X,$Y"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
on_none note "$X $Y $WIDTH $HEIGHT" "$((X + 8)) $((Y + 8)) $((WIDTH - 16)) $((HEIGHT - 16))"

stop_cleanly "$log" || exit 1
echo "the character kept off the lunch window, the nearby page, a page opened under a still pointer, a file dialog and a sticky note"
