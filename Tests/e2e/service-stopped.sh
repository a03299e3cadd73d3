#!/usr/bin/env bash
# A desktop service that does not answer (stopped with SIGSTOP, as a hung or busy daemon would be)
# holds neither the start nor the end. $E2E_SERVICE names the daemon: "registry" (Evolution Data
# Server's source registry, with the assistant's calendar alerts stored on), "notifications" (a
# notification service, with the inbox's count of notifying programs stored on) or "sound"
# (PulseAudio). Stopped before a start, the program's first window shows within 3 s; let go, the
# program goes on and SIGTERM ends it in order. Stopped while the program runs, SIGTERM ends it
# with status 0 within 5 s. The daemon is let go each time once the program has ended.
# Usage: service-stopped.sh <Kettlemoor> <NotifyServiceStandIn>
set -euo pipefail
program=$1
standin=$2
source "$(dirname "$0")/wait-for.sh"
own_home
service=${E2E_SERVICE:?E2E_SERVICE names the daemon to stop}
suite=e2e.servicestopped
daemon=""
trap '[ -z "$daemon" ] || kill -CONT "$daemon" 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; remove_tree "$home"' EXIT
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$service: $1"; tail -n 40 "$log" 2>/dev/null || true; exit 1; }

bus_pid() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
        "string:$1" 2>/dev/null | awk '/uint32/ {print $2}'
}

# The daemon started on this desktop's own bus, its PID in $daemon, and the stored switch that
# makes the program reach it from its start.
case "$service" in
registry)
    [ -x /usr/libexec/evolution-source-registry ] || { echo "skipped: no Evolution Data Server here"; exit 77; }
    for name in org.gnome.evolution.dataserver.Sources5 org.gnome.evolution.dataserver.Calendar8 ca.desrt.dconf; do
        if [ -f "/usr/share/dbus-1/services/$name.service" ]; then cp "/usr/share/dbus-1/services/$name.service" "$E2E_DBUS_SERVICES/"; fi
    done
    dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.StartServiceByName \
        string:org.gnome.evolution.dataserver.Sources5 uint32:0 >/dev/null || fail "the registry did not start"
    daemon=$(bus_pid org.gnome.evolution.dataserver.Sources5)
    stored=assistant.calendar
    ;;
notifications)
    "$standin" >"$home/standin.log" 2>&1 &
    daemon=$!
    wait_for "$home/standin.log" '^ready' >/dev/null || fail "the notification service did not start"
    stored=assistant.inbox.notifications
    ;;
sound)
    start_sound_server || fail "the sound server did not start"
    stored=""
    ;;
*) fail "no such daemon" ;;
esac
[ -n "$daemon" ] || fail "the daemon has no PID"

settings="$(suite_folder "$suite")/$suite.plist"
python3 - "$settings" "$stored" <<'PY'
import plistlib, sys
stored = {sys.argv[2]: True} if sys.argv[2] else {}
with open(sys.argv[1], "wb") as f:
    plistlib.dump(stored, f, fmt=plistlib.FMT_BINARY)
PY

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# start: the program started as $pid, and in shown the milliseconds until its first window
# showed; fails when none shows within 60 s.
start() {
    local started
    started=$(now_ms)
    "$program" --qa-defaults "$suite" >"$home/out.log" 2>"$log" &
    pid=$!
    for _ in $(seq 600); do
        [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
        sleep 0.1
    done
    [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] || fail "no window within 60 s"
    shown=$(($(now_ms) - started))
}

# end HOW: SIGTERM to $pid; fails unless it ends within 5 s with status 0 and no crash line.
end() {
    local started status=0 took
    started=$(now_ms)
    kill -TERM "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "still running 10 s after SIGTERM $1"
    wait "$pid" || status=$?
    took=$(($(now_ms) - started))
    pid=""
    ended_well "$status" "$log" "$1" || fail "the end went wrong $1"
    [ "$took" -le 5000 ] || fail "the end $1 took $took ms"
    echo "$service: status 0 after $took ms $1"
}

# The start with the daemon stopped before it.
kill -STOP "$daemon"
start
[ "$shown" -le 3000 ] || fail "the first window came $shown ms after a start with the daemon stopped"
echo "$service: the first window after $shown ms with the daemon stopped"
kill -CONT "$daemon"
# Let go, the daemon joins: the start finishes (the test run's last step of the start, its
# status item, says this desktop has no tray).
wait_for "$log" '시스템 트레이' 60 >/dev/null || fail "the start did not finish once the daemon was let go"
end "once the daemon was let go"

# The end with the daemon stopped while the program runs, once its start is done.
start
echo "$service: the first window after $shown ms with the daemon answering"
wait_for "$log" '시스템 트레이' 60 >/dev/null || fail "the start did not finish"
kill -STOP "$daemon"
end "with the daemon stopped while running"
kill -CONT "$daemon"
