#!/usr/bin/env bash
# The photo creator's memory comes back, as a user meets it, on a desktop without a tray and on one
# with a tray: the dashboard opened from the character's menu, "캐릭터 선택", "새 캐릭터 만들기", the
# main slot's file dialog with the sample photo, the save ("저장하고 이 캐릭터로 바꾸기", or with a
# tray "저장하고 트레이에 두기"), "뒤로" from the picker the save goes back to, to the main page with
# the new character on the desktop; then another character chosen in the picker ("시바견", "이
# 캐릭터 쓰기") and back to the main page; then Escape closes the window. The program's resident
# memory (VmRSS) is read at each step once it has settled; back on the main page with the new
# character, with the other one, and once the window is closed, it stands within CREATOR_MEMORY_MB
# (20 unless given) of the level before the creator opened. A build with the address sanitizer
# keeps freed memory in quarantine; the walk asks it to give freed memory back at once, so that the
# figures read what the program holds.
set -euo pipefail
program=$1
probe=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/wait-for.sh"
home=$(mktemp -d)
pid=""
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0:allocator_release_to_os_interval_ms=0"
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
allowed=${CREATOR_MEMORY_MB:-20}
log=""

fail() { echo "$1"; [ -z "$log" ] || grep -v '^QA dash text' "$log" | tail -n 30; exit 1; }
resident() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
# settled: waits for the resident memory to stand still after a step (the dashboard hands back
# what a page left held a second after the next page shows): read every half second, it is taken
# once two seconds have passed and it moved by less than 0.5 MB over the last second (at most 15 s).
settled() {
    local readings=() now i
    for i in $(seq 30); do
        sleep 0.5
        now=$(resident)
        readings+=("$now")
        [ "$i" -ge 4 ] && awk -v a="${readings[i - 3]}" -v b="$now" 'BEGIN {exit !(a - b < 0.5 && b - a < 0.5)}' && break
    done
    echo "$now"
}
# back_to_main WHY: the page's "뒤로" until the dashboard shows its main page.
back_to_main() {
    for _ in 1 2 3; do
        [ -n "$(dash_button "$log" "캐릭터 선택")" ] && return 0
        click_dash_button "$log" "뒤로" || true
        wait_dash_button "$log" "캐릭터 선택" >/dev/null && return 0
    done
    fail "$1: \"뒤로\" did not go back to the main page"
}
dashboards() { xdotool search --all --onlyvisible --pid "$pid" --name '^(브램블윅|Bramblewick)$' 2>/dev/null || true; }
ours() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }
click() { click_dash_button "$log" "$1" || fail "the dashboard shows no \"$1\""; }

# walk NAME: one start of the program, the creator made use of once; prints the figures.
walk() {
    local name=$1 save=$2 before dialog="" shown saved left closed
    log="$home/$name.log"
    # The character is looked for below the tray, whose icon moves and changes by itself.
    xdotool mousemove 300 300
    "$program" --qa-defaults "e2e.creator.$name" >"$home/$name.out" 2>"$log" &
    pid=$!
    pids+=("$pid")
    lead_character 0 40 1280 760 || fail "$name: the program shows no character"
    why=$(open_dashboard "$log" "$bx" "$by") || fail "$name: $why"
    wait_dash_button "$log" "캐릭터 선택" >/dev/null || fail "$name: the dashboard did not open"
    before=$(settled)
    click "캐릭터 선택"
    click "새 캐릭터 만들기"
    wait_page_text dash "$log" "새 캐릭터 만들기" >/dev/null || fail "$name: \"새 캐릭터 만들기\" opened no creator"
    shown=$(ours)
    click "평소 그림"
    for _ in $(seq 100); do
        dialog=$(comm -13 <(echo "$shown") <(ours) | sed -n 1p)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "$name: the main slot opened no file dialog"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break; sleep 0.1; done
    xdotool type --delay 30 "$root/Resources/marlo.jpg"
    xdotool key Return
    for _ in $(seq 50); do xwininfo -id "$dialog" 2>/dev/null | grep IsViewable >/dev/null || break; sleep 0.1; done
    # The save takes the press once the cut-out and the previews are done; it leaves for the picker.
    for _ in $(seq 90); do
        [ -n "$(page_texts dash "$log" "새 캐릭터 만들기")" ] || break
        at=$(dash_button "$log" "$save")
        # shellcheck disable=SC2086
        [ -z "$at" ] || xdotool mousemove $at click 1
        sleep 1
    done
    [ -z "$(page_texts dash "$log" "새 캐릭터 만들기")" ] || fail "$name: \"$save\" did not save the character"
    back_to_main "$name"
    saved=$(settled)
    click "캐릭터 선택"
    click "시바견"
    click "이 캐릭터 쓰기"
    back_to_main "$name"
    left=$(settled)
    xdotool key Escape
    for _ in $(seq 50); do [ -z "$(dashboards)" ] && break; sleep 0.1; done
    [ -z "$(dashboards)" ] || fail "$name: Escape on the main page did not close the dashboard"
    closed=$(settled)
    echo "$name: resident ${before} MB with the dashboard open, ${saved} MB back on the main page with the new character, ${left} MB with another character, ${closed} MB once the window closed"
    awk -v b="$before" -v s="$saved" -v l="$left" -v c="$closed" -v n="$allowed" \
        'BEGIN {exit !(s - b <= n && l - b <= n && c - b <= n)}' ||
        fail "$name: the creator's memory did not come back within $allowed MB"
    stop_cleanly "$log" || exit 1
}

walk no-tray "저장하고 이 캐릭터로 바꾸기"
start_tray "$home" || fail "no tray"
walk tray "저장하고 트레이에 두기"
echo "the creator's memory comes back without a tray and with one"
