#!/usr/bin/env bash
# With no keyring it can use, the program still finishes starting, and SIGTERM ends it within a
# few seconds with the pet's state saved. Twice: with no Secret Service on the session bus, then
# with GNOME Keyring startable by the bus but holding no keyring yet, where a write would wait
# for a password prompt on the desktop that nobody answers.
set -euo pipefail
program=$1
source "$(dirname "$0")/wait-for.sh"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT

bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" |
        grep true >/dev/null
}

start_and_stop() {
    local home="$work/$1" status=0
    mkdir "$home"
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" "$program" >"$home/out.log" 2>"$home/err.log" &
    pid=$!
    # This desktop has no tray: the program says so once its status item is made, late in the start.
    for _ in $(seq 600); do
        grep -q '시스템 트레이' "$home/err.log" && break
        kill -0 "$pid" 2>/dev/null || { cat "$home/err.log"; echo "$1: the program ended on its own"; exit 1; }
        sleep 0.1
    done
    grep -q '시스템 트레이' "$home/err.log" || { cat "$home/err.log"; echo "$1: the start did not finish in 60 s"; exit 1; }

    kill -TERM "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { cat "$home/err.log"; echo "$1: still running 5 s after SIGTERM"; exit 1; }
    wait "$pid" || status=$?
    pid=""
    ended_well "$status" "$home/err.log" "after SIGTERM" || { tail -n 40 "$home/err.log"; echo "$1: the end went wrong"; exit 1; }
    pet_state_saved "$home/config" || { echo "$1: the pet state was not saved"; exit 1; }
    echo "$1: started, and ended on SIGTERM with the pet state saved"
}

start_and_stop "no Secret Service"
bus_has org.freedesktop.secrets && { echo "a Secret Service answered on a bus that has none"; exit 1; }

for service in org.freedesktop.secrets org.gnome.keyring.SystemPrompter org.gnome.keyring.PrivatePrompter; do
    file=/usr/share/dbus-1/services/$service.service
    [ -f "$file" ] || { echo "GNOME Keyring is not installed ($file)"; exit 1; }
    cp "$file" "$E2E_DBUS_SERVICES/"
done
dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig >/dev/null
start_and_stop "GNOME Keyring without a keyring"
bus_has org.freedesktop.secrets || { echo "the program never asked the keyring"; exit 1; }
