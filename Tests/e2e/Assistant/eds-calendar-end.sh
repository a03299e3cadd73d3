#!/usr/bin/env bash
# Evolution Data Server's registry that does not answer (stopped with SIGSTOP, as a busy or
# starting one would be) keeps no end waiting: the assistant's calendar switch ("캘린더 일정 알림",
# dashboard > AI 비서 > 비서 설정) turned on, and SIGTERM about 1.5 s later, ends the program with
# status 0 within the end's limit (2 s) and no crash; so does a start with the switch stored on,
# ended 9 s in. The registry is let go only after the program has ended.
set -euo pipefail
program=$1
probe=$2
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid=""
pids=()
registry=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; [ -n "$registry" ] && kill -CONT "$registry" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

[ -x /usr/libexec/evolution-source-registry ] || { echo "no Evolution Data Server here"; exit 77; }
for service in org.gnome.evolution.dataserver.Sources5 org.gnome.evolution.dataserver.Calendar8 ca.desrt.dconf; do
    if [ -f "/usr/share/dbus-1/services/$service.service" ]; then cp "/usr/share/dbus-1/services/$service.service" "$E2E_DBUS_SERVICES/"; fi
done
dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig
# The registry started on this desktop's own bus, then stopped where it stands.
dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.StartServiceByName \
    string:org.gnome.evolution.dataserver.Sources5 uint32:0 >/dev/null || fail "the registry did not start"
registry=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.gnome.evolution.dataserver.Sources5 | awk '/uint32/ {print $2}')
[ -n "$registry" ] || fail "no registry on the bus"
kill -STOP "$registry"

# ends_soon HOW: SIGTERM to the program; fails unless it ends with status 0, no crash line and
# within the end's limit, with a little room for a loaded machine.
ends_soon() {
    local status=0 started took
    started=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || status=$?
    took=$((($(date +%s%N) - started) / 1000000))
    pid=""
    ended_well "$status" "$log" "$1" || fail "the end went wrong $1"
    [ "$took" -le 2800 ] || fail "the end $1 took $took ms"
    echo "$1: status 0 after $took ms, the registry still stopped"
}

start_by_character e2e.edsend || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "AI 비서" "비서 설정") || fail "$why"
click_dash_button "$log" "캘린더 일정 알림" 0 || fail "the assistant's settings show no calendar switch turned off"
sleep 1.5
ends_soon "1.5 s after the calendar switch turned on"

mkdir -p "$(suite_folder e2e.edsend)"
python3 - "$(suite_folder e2e.edsend)/e2e.edsend.plist" <<'PY'
import os, plistlib, sys
stored = {}
if os.path.exists(sys.argv[1]):
    with open(sys.argv[1], "rb") as f:
        stored = plistlib.load(f)
stored["assistant.calendar"] = True
with open(sys.argv[1], "wb") as f:
    plistlib.dump(stored, f, fmt=plistlib.FMT_BINARY)
PY
"$program" --qa-defaults e2e.edsend >"$home/out.log" 2>"$log" &
pid=$!
sleep 9
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
ends_soon "9 s after a start with the calendar switch stored on"
