#!/usr/bin/env bash
# One copy of the program per user and display: with the pet resting and a system tray on the
# desktop, a second start with the same home ends at once with status 0, leaves one status item
# in the tray, and the running copy's pet comes back from its rest. So do later starts whose
# environment names another runtime folder, none, or one whose path is too long for a local
# socket's address (which that start says on standard error), the display as "unix:N", "unix/:N"
# or ":N.0", or the home at another path through a bind mount. A copy killed with SIGKILL leaves
# its socket behind, and the next start still runs, here with the too long runtime folder, and
# takes the later starts over.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
pids=()
trap 'for p in ${pid:-} "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
python3 - "$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"cursorBuddy": False, "nubbin.firstRun": True}, f, fmt=plistlib.FMT_BINARY)
PY
start_tray "$home"

# The runtime folders of other sessions: another one, and one too long for a socket's address.
other="$home/run-other" long="$home/run-$(printf 'r%.0s' $(seq 110))"
mkdir -m 700 "$other" "$long"

# started LOG [NAME=VALUE...]: starts the program, in the environment changed so, as $pid and
# waits until its status item is docked.
started() {
    env "${@:2}" "$program" >>"$1" 2>&1 &
    pid=$!
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || { cat "$1"; echo "the program ended on its own"; exit 1; }
        [ -n "$(docked)" ] && return
        sleep 0.1
    done
    xwininfo -tree -id "$tray_panel"
    echo "nothing of ours is docked in the tray"
    exit 1
}

# later_start LOG [NAME=VALUE | -u NAME...]: a start while a copy runs, in the environment changed
# so; it must end by itself with status 0 (a second copy would keep running).
later_start() {
    local status=0
    timeout 60 env "${@:2}" "$program" >>"$1" 2>&1 || status=$?
    [ "$status" -ne 124 ] || { cat "$1"; echo "the later start ($*) ran beside the running copy"; exit 1; }
    [ "$status" -eq 0 ] || { cat "$1"; echo "the later start ($*) ended with status $status"; exit 1; }
}

# pet_seen BEFORE: waits for a character that BEFORE (a shot) does not show, below the tray.
pet_seen() {
    for _ in $(seq 100); do
        "$probe" shot "$home/now.png"
        "$probe" where "$1" "$home/now.png" 0 40 1280 760 | grep '^b [0-9]' >/dev/null && return
        sleep 0.2
    done
    return 1
}

xdotool mousemove 640 400
"$probe" shot "$home/desktop.png"
started "$home/first.log"
first=$pid
sleep 3  # the resting pet would have shown by now
"$probe" shot "$home/resting.png"
"$probe" where "$home/desktop.png" "$home/resting.png" 0 40 1280 760 | grep '^b none' >/dev/null ||
    { echo "the stored rest did not keep the pet away"; exit 1; }

later_start "$home/second.log"
echo "the second start ended with status 0"
pet_seen "$home/resting.png" || { cat "$home/first.log"; echo "the first copy's pet did not come back"; exit 1; }
echo "the first copy's pet came back from its rest"
kill -0 "$first" || { echo "the first copy ended"; exit 1; }
[ "$(docked | wc -l)" -eq 1 ] || { xwininfo -tree -id "$tray_panel"; echo "more than one status item is docked"; exit 1; }
echo "one status item is docked"

later_start "$home/other.log" XDG_RUNTIME_DIR="$other"
later_start "$home/none.log" -u XDG_RUNTIME_DIR
later_start "$home/long.log" XDG_RUNTIME_DIR="$long"
grep -qF "XDG_RUNTIME_DIR($long)의 경로가 너무 길어서" "$home/long.log" ||
    { cat "$home/long.log"; echo "the start with the too long runtime folder did not say what went wrong"; exit 1; }
kill -0 "$first" || { echo "the first copy ended"; exit 1; }
[ "$(docked | wc -l)" -eq 1 ] || { xwininfo -tree -id "$tray_panel"; echo "more than one status item is docked"; exit 1; }
echo "starts with another runtime folder, none or one too long for a socket ended too, and one status item is docked"

# The same display written otherwise names the same X server's socket: those starts end too.
for name in "unix$DISPLAY" "unix/$DISPLAY" "$DISPLAY.0"; do
    later_start "$home/display.log" DISPLAY="$name"
done
# The home reached at another path through a bind mount (made in a mount namespace of the start's
# own) holds the same settings folder: that start ends too. Only root may bind a folder.
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
    mkdir "$home/bound"
    status=0
    # shellcheck disable=SC2016
    timeout 60 unshare --mount --propagation private sh -c \
        'mount --bind "$1" "$2" && HOME=$2 XDG_CONFIG_HOME=$2/config XDG_DATA_HOME=$2/data exec "$3"' \
        sh "$home" "$home/bound" "$program" >>"$home/bound.log" 2>&1 || status=$?
    [ "$status" -ne 124 ] || { cat "$home/bound.log"; echo "the start through the bound home ran beside the running copy"; exit 1; }
    [ "$status" -eq 0 ] || { cat "$home/bound.log"; echo "the start through the bound home ended with status $status"; exit 1; }
    echo "starts naming the display otherwise or the home through a bind mount ended too"
else
    echo "starts naming the display otherwise ended too (binding a home needs root: not tried)"
fi
kill -0 "$first" || { echo "the first copy ended"; exit 1; }
[ "$(docked | wc -l)" -eq 1 ] || { xwininfo -tree -id "$tray_panel"; echo "more than one status item is docked"; exit 1; }

# A crash: the socket stays behind, but nobody answers there. The running copy keeps its mark
# open and writes its socket's path into it (in the runtime folder, or beside the lock when that
# folder's path is too long).
mark=$(find "/proc/$first/fd" -lname '*/kettlemoor-*.run' -printf '%l\n' | sed -n 1p)
[ -n "$mark" ] || { ls -l "/proc/$first/fd"; echo "the running copy holds no mark"; exit 1; }
kill -9 "$first"
wait "$first" 2>/dev/null || true
pid=""
socket=$(cat "$mark")
[ -S "$socket" ] || { echo "the killed copy left no socket to test with (its mark names '$socket')"; exit 1; }
for _ in $(seq 100); do [ -z "$(docked)" ] && break; sleep 0.1; done
started "$home/third.log" XDG_RUNTIME_DIR="$long"
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$home/third.log"; echo "the start after the crash did not keep running"; exit 1; }
echo "the start after a crash runs"
later_start "$home/fourth.log"
later_start "$home/fifth.log" -u XDG_RUNTIME_DIR
kill -0 "$pid" || { echo "the copy that started after the crash ended"; exit 1; }
[ "$(docked | wc -l)" -eq 1 ] || { echo "more than one status item is docked after the crash"; exit 1; }
stop_cleanly "$home/third.log"
echo "the copy started after the crash takes the later starts over"
