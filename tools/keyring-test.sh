#!/usr/bin/env bash
# Runs a test program against a private GNOME Keyring in a private D-Bus session, with its own
# home and XDG folders, so the user's keyring is never touched; BW_KEYRING_TEST=1 tells the
# program that the keyring is there. Without the tools it runs the program as it is, which then
# skips its tests. The keyring daemon is stopped by its PID, the folders removed, on any exit.
# Usage: tools/keyring-test.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

if [[ "${1:-}" == --inside ]]; then
    shift
    # Creates and unlocks a "login" keyring in the private home; the password only guards that.
    printf 'bramblewick-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
    keyring=$!
    trap 'kill "$keyring" 2>/dev/null; wait "$keyring" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
        sleep 0.1
    done
    BW_KEYRING_TEST=1 "$@"
    exit
fi

for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
    command -v "$tool" >/dev/null || exec "$@"
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
program=$(realpath "$1")
shift
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" \
    dbus-run-session -- "$(realpath "$0")" --inside "$program" "$@"
