#!/usr/bin/env bash
# On a desktop without a system tray, what the user lost is told first and stays told: a settings
# file that could not be read is set aside, and the bubble that says so stays on screen, past the
# longest hold of any other line and past the no-tray hint's time, until a click closes it; the
# hint (asked for by the test run) never takes its place and, since the settings it was marked in
# are the ones set aside, is not said again. Settings that cannot be kept are told the same way,
# and the hint comes only once that notice is closed. In a test run the line about the missing
# tray goes to the run's log, as every other line does.
set -euo pipefail
program=$1
source "$(dirname "$0")/../wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
log=""
locked=()
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; for f in "${locked[@]}"; do chattr -i "$f" 2>/dev/null || chmod u+w "$f"; done; rm -rf "$home"' EXIT
fail() { echo "$1"; [ -n "$log" ] && tail -n 40 "$log"; exit 1; }
hint='이 데스크톱에는 시스템 트레이가 없어서'

# read_only FOLDER: the program may not add, rename or remove anything in FOLDER, even as root
# (the folder is then marked immutable); where this machine cannot do that, the walk is skipped.
read_only() {
    if [ "$(id -u)" -eq 0 ]; then
        chattr +i "$1" 2>/dev/null || { echo "cannot make a folder read-only for root here"; exit 77; }
    else
        chmod a-w "$1"
    fi
    locked+=("$1")
}

# start SUITE: starts a test run over SUITE that asks for the no-tray hint after 1 s, as $pid,
# its errors in $log.
start() {
    log="$home/$1.log"
    xdotool mousemove 0 0
    "$program" --qa-defaults "$1" --qa-trayless-hint 1 >"$home/$1.out" 2>"$log" &
    pid=$!
}

# notice PATTERN: waits up to 60 s for the bubble shown with a line matching PATTERN and prints
# its size, as "w h".
notice() {
    local line=""
    for _ in $(seq 600); do
        line=$(grep -m1 "^QA bubble shown .*$1" "$log" || true)
        [ -n "$line" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
        sleep 0.1
    done
    [ -n "$line" ] || fail "no bubble saying \"$1\" within 60 s"
    IFS='x+' read -r w h _ _ <<<"$(awk '{print $4}' <<<"$line")"
    echo "$w $h"
}

# bubble_at W H: where the program's shown window of that size stands, as "x y"; nothing if none.
bubble_at() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && { echo "$X $Y"; return 0; }
    done
}

# stays W H TEXT: 20 s on, the bubble of that size still stands with nothing said over it.
stays() {
    sleep 20
    kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
    [ -n "$(bubble_at "$1" "$2")" ] || fail "the notice's bubble left the screen before it was closed"
    [ "$(grep -c '^QA bubble shown' "$log")" -eq 1 ] || fail "another line took the notice's place: $(grep '^QA bubble shown' "$log" | tail -n 1)"
    ! grep -q '^QA bubble gone' "$log" || fail "the notice went by itself"
    echo "20 s on, the bubble still says: $3"
}

# close W H: clicks the bubble of that size once it stands still and waits for it to go.
close() {
    local at before=""
    for _ in $(seq 40); do
        at=$(bubble_at "$1" "$2")
        [ -n "$at" ] && [ "$at" = "$before" ] && break
        before=$at
        sleep 0.5
    done
    [ -n "$at" ] || fail "no bubble of ${1}x$2 stood still"
    read -r x y <<<"$at"
    xdotool mousemove $((x + $1 / 2)) $((y + $2 / 2)) click 1
    wait_for "$log" '^QA bubble gone' 10 >/dev/null || fail "a click left the notice on screen"
}

# A truncated settings file: set aside, told, and the hint is not said again.
suite=e2e.lostnotray
folder=$(suite_folder $suite)
python3 - "$folder/$suite.plist" <<'PY'
import plistlib, sys
data = plistlib.dumps({"nubbin.firstRun": True, "nubbin.traylessHint": True, "cursorBuddy": True}, fmt=plistlib.FMT_BINARY)
open(sys.argv[1], "wb").write(data[:40])
PY
start $suite
read -r w h <<<"$(notice '설정 파일을 읽을 수 없어서 .*기본 설정으로 시작했어요')"
grep -q '^QA 시스템 트레이를 찾지 못했어요' "$log" || fail "the test run's line about the missing tray is not in its log"
! grep -v '^QA ' "$log" | grep '시스템 트레이' >/dev/null || fail "the line about the missing tray went to standard error bare"
stays "$w" "$h" "the settings file was set aside"
close "$w" "$h"
sleep 6
! grep -q "^QA bubble shown .*$hint" "$log" || fail "the hint was said again over settings that were set aside"
stop_cleanly "$log" || exit 1
echo "closed, the notice went; the hint was not said again"

# A read-only settings folder: told, and the hint comes once the notice is closed.
suite=e2e.lockednotray
folder=$(suite_folder $suite)
read_only "$folder"
start $suite
read -r w h <<<"$(notice '에 쓸 수 없어서 설정을 저장할 수 없어요')"
stays "$w" "$h" "the settings cannot be kept"
close "$w" "$h"
notice "$hint" >/dev/null
stop_cleanly "$log" || exit 1
echo "the hint came once the notice was closed"
