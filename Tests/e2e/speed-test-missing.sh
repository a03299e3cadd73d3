#!/usr/bin/env bash
# Without speedtest-cli on PATH, a press on the dashboard's "인터넷 속도 재기" says why nothing was
# measured and how to get it, under the button and inside the window; the pet's mission
# "인터넷 속도 1번 재기" says that this computer cannot do it. The clock is moved on to a day whose
# missions hold the speed test, whatever today is.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
real=$program
export TZ=UTC
why="측정 실패: 속도를 재는 speedtest-cli 프로그램이 없어요. 'sudo apt install speedtest-cli'로 설치하면 잴 수 있어요."
mission="인터넷 속도 1번 재기"
cannot="이 컴퓨터에는 speedtest-cli가 없어서 지금은 할 수 없어요."

# The machine's programs, every one but speedtest-cli.
mkdir "$home/bin"
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
    [[ "$folder" == /* ]] || continue
    for file in "$folder"/*; do
        name=${file##*/}
        [ "$name" != speedtest-cli ] && [ -x "$file" ] && [ ! -e "$home/bin/$name" ] && ln -s "$file" "$home/bin/$name"
    done
done
export PATH="$home/bin"
! command -v speedtest-cli >/dev/null || fail "speedtest-cli is still on PATH"

# The day's three missions go round the seven kinds by the day's number; the speed test, the
# last kind, is the first of a day whose number leaves 6 over seven.
today=$(($(date +%s) / 86400))
ahead=$(((6 - today % 7 + 7) % 7))
faketime=$(find /usr/lib -name libfaketime.so.1 -print -quit 2>/dev/null || true)
[ -n "$faketime" ] || { echo "libfaketime is not installed"; exit 77; }
program="$home/program"
cat >"$program" <<SH
#!/bin/sh
export FAKETIME="+${ahead}d" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime"
export ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0"
exec "$real" "\$@"
SH
chmod +x "$program"

# containing TEXT: the box, as "x y w h", of the last text holding TEXT on the page last logged.
containing() {
    awk -v want="$1" '
        $0 == "QA dash page" { found = "" }
        index($0, "QA dash text ") == 1 && index($0, want) { split($0, f, " "); found = f[4] " " f[5] " " f[6] " " f[7] }
        END { if (found != "") print found }' "$log"
}
wait_containing() { said_within 10 containing "$1"; }
# settled_containing TEXT: as containing, once the page has laid the text out at the same box in
# two looks a moment apart (the window placed, the page grown; 5 s at most).
settled_containing() {
    local at="" before=""
    for _ in $(seq 25); do
        at=$(containing "$1")
        [ -n "$at" ] && [ "$at" = "$before" ] && { echo "$at"; return 0; }
        before=$at
        sleep 0.2
    done
    return 1
}
# drawn_soon NAME X Y W H: drawn, tried again for 3 s while the page is still painting.
drawn_soon() {
    for _ in $(seq 15); do drawn "$@" && return 0; sleep 0.2; done
    return 1
}
# drawn NAME X Y W H: the box in the screenshot NAME holds text, not bare panel.
drawn() {
    "$probe" shot "$home/$1.png"
    [ -n "$("$probe" rows "$home/$1.png" "$2" "$3" "$4" "$5")" ]
}

start_by_character e2e.speedless || fail "the program shows no character"
why_not=$(open_dashboard "$log" "$bx" "$by") || fail "$why_not"
# The network section reads as one text, its speed row's button among its words; the button is
# the section's last line.
section=$(wait_containing "인터넷 속도 재기") || fail "the dashboard's network section has no \"인터넷 속도 재기\""
section=$(settled_containing "인터넷 속도 재기") || fail "the network section did not come to rest"
read -r sx sy sw sh <<<"$section"
window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null | sed -n 1p || true)
[ -n "$window" ] || fail "no dashboard window"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 4)) $((Y + HEIGHT / 2))
settled_shot "$home/before.png" "$sx" "$sy" "$sw" "$sh"
# The section's words start right of its symbol.
read -r top bottom < <("$probe" rows "$home/before.png" $((sx + 60)) "$sy" $((sw - 60)) "$sh" | tail -n 1)
[ -n "${bottom:-}" ] || fail "the network section at $sx,$sy shows no lines"
hover_at $((sx + 100)) $(((top + bottom) / 2))
xdotool click 1
echo "pressed \"인터넷 속도 재기\" at $((sx + 100)),$(((top + bottom) / 2))"

wait_containing "$why" >/dev/null || fail "the press did not say why nothing was measured"
read -r sx sy sw sh < <(settled_containing "$why") || fail "the section with the reason did not come to rest"
[ $((sy + sh)) -le $((Y + HEIGHT)) ] || fail "the network section with the reason lies below the window"
xdotool mousemove $((X + 4)) $((Y + HEIGHT / 2))
# The reason is drawn on lines of its own under the button's, once the page has painted it.
below=0
for _ in $(seq 15); do
    "$probe" shot "$home/reason.png"
    below=$("$probe" rows "$home/reason.png" $((sx + 60)) $((bottom + 1)) $((sw - 60)) $((sy + sh - bottom - 1)) | wc -l)
    [ "$below" -ge 1 ] && break
    sleep 0.2
done
[ "$below" -ge 1 ] || fail "nothing is drawn under the button's line (y $bottom) in the section at $sx,$sy"
echo "the press says why under the button: $below lines of text"

click_dash_button "$log" "펫 키우기" || fail "the dashboard shows no \"펫 키우기\""
row=$(wait_containing "$mission") || fail "the pet's missions show no \"$mission\""
note=$(wait_containing "$cannot") || fail "the speed-test mission does not say that this computer cannot do it"
read -r _ ry _ rh <<<"$row"
read -r nx ny nw nh <<<"$note"
[ "$ny" -ge $((ry + rh - 4)) ] && [ "$ny" -le $((ry + rh + 20)) ] ||
    fail "the mission's note at $nx,$ny is not under its row at y $ry"
[ $((ny + nh)) -le $((Y + HEIGHT)) ] || fail "the mission's note lies below the window"
xdotool mousemove $((X + 4)) $((Y + HEIGHT / 2))
drawn_soon mission "$nx" "$ny" "$nw" "$nh" || fail "the mission's note at $nx,$ny shows no text"
stop_cleanly "$log"
echo "without speedtest-cli the speed test and its mission say why"
