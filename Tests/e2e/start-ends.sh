#!/usr/bin/env bash
# The program's start, ended before it is done: without a display, or with one that names no
# server, it says its own sentence and ends with status 1 (not Qt's abort); SIGTERM at moments
# spread over the start, from the program's first line on, ends it in order with status 0 each
# time, and SIGINT and SIGHUP early in the start too.
set -euo pipefail
program=$1
source "$(dirname "$0")/wait-for.sh"
own_home
sentence="화면을 찾지 못했어요. X11 데스크톱(DISPLAY)에서 실행해 주세요."

no_display() {  # WHAT, then the environment's changes for the program
    local what=$1 status=0
    shift
    env "$@" LANGUAGE=ko "$program" >"$home/none.log" 2>&1 || status=$?
    if [ "$status" -ne 1 ] || ! grep -qF "$sentence" "$home/none.log" || grep -q "Reinstalling" "$home/none.log"; then
        cat "$home/none.log"
        echo "$what: status $status"
        exit 1
    fi
}
no_display "without a display" -u DISPLAY -u WAYLAND_DISPLAY
# A display number with no server behind it.
free=97
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
no_display "with DISPLAY=:$free and no server there" DISPLAY=":$free"
echo "a start without a reachable display says so and ends with 1"

# The signals are held from the program's first line: the moments count from there.
holding() {
    local blocked
    blocked=$(awk '/^SigBlk:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
    [ -n "$blocked" ] && (((0x$blocked & 0x4003) == 0x4003))
}
handling() {
    local caught
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
    [ -n "$caught" ] && (((0x$caught & 0x4000) != 0))
}
end_at() {  # SIGNAL SECONDS
    local status=0 log="$home/start-$1-$2.log"
    "$program" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 400); do
        holding || handling && break
        sleep 0.01
    done
    sleep "$2"
    kill "-$1" "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        tail -n 20 "$log"
        echo "SIG$1 $2 s into the start: the program still runs 10 s later"
        exit 1
    fi
    wait "$pid" || status=$?
    pid=""
    ended_well "$status" "$log" "after SIG$1 $2 s into the start" || { tail -n 20 "$log"; exit 1; }
}
for seconds in 0 0.05 0.1 0.2 0.3 0.5 0.8 1.2 2; do
    end_at TERM "$seconds"
done
end_at INT 0.1
end_at HUP 0.3
echo "SIGTERM, SIGINT and SIGHUP during the start end it in order with status 0"
