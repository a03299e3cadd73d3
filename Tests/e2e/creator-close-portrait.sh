#!/usr/bin/env bash
# A user makes a character from close selfies in 캐릭터 선택 → 새 캐릭터 만들기: three 800 x 800
# photos before a light warm wall, each with a grain of its own and turned upright, 5° and -10°,
# chosen one after the other for the slot 평소 in the file dialog. Each keeps its head: the figure
# in the preview of its walk stands about as high as it is wide (the shirt alone, cut by the frame
# at both sides, would lie more than three times as wide as high), and the page never says that
# the main figure is hard to see.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
suite=e2e.creator

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

hard_to_see="주인공이 잘 안 보여요. 한 대상만 크게 찍힌 그림이 좋아요."
walk_caption="평소 · 산책 중"
mkdir -p "$home/Pictures"
shots=("3 0" "5 5" "7 -10")
for shot in "${shots[@]}"; do
    read -r seed degrees <<<"$shot"
    python3 "$(dirname "$0")/close-portrait.py" "$home/Pictures/selfie-$seed.png" "$seed" "$degrees" &
done
wait

# bring_text TEXT: scrolls the dashboard's page until the text stands inside the window and prints
# its box, as "x y w h"; fails when the wheel cannot bring it in.
bring_text() {
    local at tx ty tw th
    for _ in $(seq 20); do
        at=$(wait_page_text dash "$log" "$1" | tail -n 1) || return 1
        read -r tx ty tw th <<<"$at"
        if [ "${ty%.*}" -ge $((Y + 100)) ] && [ $((${ty%.*} + ${th%.*})) -le $((Y + HEIGHT - 20)) ]; then
            echo "$tx $ty $tw $th"
            return 0
        fi
        xdotool mousemove $((X + 4)) $((Y + HEIGHT / 2)) click --repeat 3 --delay 60 5
        sleep 1
    done
    return 1
}

start_by_character "$suite" || fail "the program shows no character"
why=$(open_dashboard "$log" "$bx" "$by" "캐릭터 선택" "캐릭터" "새 캐릭터 만들기") || fail "$why"
wait_dash_button "$log" "평소 그림" >/dev/null || fail "the creator shows no slot 평소 그림"
window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' | sed -n 1p)

for shot in "${shots[@]}"; do
    read -r seed degrees <<<"$shot"
    name="selfie-$seed.png"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    bring_dash_button "$log" "평소 그림" >/dev/null || fail "the slot 평소 그림 cannot be brought into the window"
    # The picture before goes first, and its preview with it.
    if [ -n "$(dash_button "$log" "평소 그림 빼기")" ]; then
        click_dash_button "$log" "평소 그림 빼기" || fail "the slot's 평소 그림 빼기 did not take its click"
        for _ in $(seq 100); do [ -z "$(page_texts dash "$log" "$walk_caption")" ] && break; sleep 0.1; done
        [ -z "$(page_texts dash "$log" "$walk_caption")" ] || fail "the picture taken out leaves its preview"
        eval "$(xdotool getwindowgeometry --shell "$window")"
        bring_dash_button "$log" "평소 그림" >/dev/null || fail "the slot 평소 그림 cannot be brought into the window"
    fi
    click_dash_button "$log" "평소 그림" || fail "the slot 평소 그림 did not take its click"
    dialog=""
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --name '^평소 모습이 담긴 그림을 골라 주세요$' 2>/dev/null | sed -n 1p || true)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "the slot opened no file dialog"
    sleep 1
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    # The dialog's file name field has the keyboard focus; a whole path there opens that file.
    xdotool type --delay 40 "$home/Pictures/$name"
    xdotool key Return
    for _ in $(seq 100); do xwininfo -id "$dialog" 2>/dev/null | grep IsViewable >/dev/null || break; sleep 0.1; done
    # The cut-out runs on; then the page shows the walk.
    wait_page_text dash "$log" "$walk_caption" 60 >/dev/null || fail "$name: the page shows no preview \"$walk_caption\""
    sleep 2  # the page settles
    [ -z "$(page_texts dash "$log" "$hard_to_see")" ] || fail "$name: the page says \"$hard_to_see\" of a close portrait cut right"

    eval "$(xdotool getwindowgeometry --shell "$window")"
    caption=$(bring_text "$walk_caption") || fail "$name: the preview \"$walk_caption\" cannot be brought into the window"
    sleep 1
    "$probe" shot "$home/preview-$seed.png"
    read -r cx cy cw _ <<<"$caption"
    cx=${cx%.*} cy=${cy%.*} cw=${cw%.*}
    # The frame of the walk stands above its caption: 136 x 80 pixels, centred on it.
    fx=$((cx + cw / 2 - 68)) fy=$((cy - 84))
    band=$("$probe" rows "$home/preview-$seed.png" "$fx" "$fy" 136 80 | awk 'NR == 1 {top = $1} {bottom = $2} END {if (NR) print top, bottom}')
    [ -n "$band" ] || fail "$name: the walk's preview at $fx,$fy shows no figure"
    read -r top bottom <<<"$band"
    high=$((bottom - top + 1))
    echo "$name: the walk's figure stands $high pixels high in the preview at $fx,$fy"
    # The shirt alone would stand at most 136 / 3 pixels high; with the head it fills most of the frame.
    [ "$high" -ge 56 ] || fail "$name: the walk's figure is $high pixels high: the head is lost"
done
stop_cleanly "$log"
echo "three close selfies made into a character keep their heads in the preview, and none is said to be hard to see"
