#!/usr/bin/env bash
# Runs a test program against a private GNOME Keyring in a private D-Bus session, with its own
# home and XDG folders, so the user's keyring is never touched; BW_KEYRING_TEST=1 tells the
# program that the keyring is there. With --locked the keyring exists but is locked (made and
# unlocked by one daemon, which is then stopped, and served by a second one that was never
# given the password), and BW_KEYRING_TEST=locked. Without the tools it runs the program as it
# is, which then skips its tests. Each keyring daemon is stopped by its PID, the folders removed,
# on any exit.
# Usage: tools/keyring-test.sh [--locked] <program> [arguments...]   (exit status: the program's)
set -euo pipefail

# wait_for_name NAME: until the session bus has an owner for NAME (10 s at most).
wait_for_name() {
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            "string:$1" 2>/dev/null | grep true >/dev/null && return
        sleep 0.1
    done
}

if [[ "${1:-}" == --inside ]]; then
    state=$2
    shift 2
    keyring=""
    trap '[ -z "$keyring" ] || { kill "$keyring" 2>/dev/null; wait "$keyring" 2>/dev/null || true; }' EXIT
    # Creates and unlocks a "login" keyring in the private home; the password only guards that.
    printf 'bramblewick-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
    keyring=$!
    wait_for_name org.freedesktop.secrets
    if [[ "$state" == locked ]]; then
        kill "$keyring"
        wait "$keyring" 2>/dev/null || true
        gnome-keyring-daemon --foreground --start --components=secrets >/dev/null &
        keyring=$!
        wait_for_name org.freedesktop.secrets
    fi
    BW_KEYRING_TEST=$state "$@"
    exit
fi

state=1
if [[ "${1:-}" == --locked ]]; then
    state=locked
    shift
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
    dbus-run-session -- "$(realpath "$0")" --inside "$state" "$program" "$@"
