#!/usr/bin/env bash
# Runs a test program on a private D-Bus session bus that starts no services of its own
# (tools/dbus/session.conf), with its own home and XDG folders, so the user's bus and
# notifications are never touched. Tells the program where notify-send, dbus-daemon and a bus
# configuration that refuses monitors are (tools/dbus/refusing.conf);
# BW_NOTIFY_TEST=1 tells it that they are there. Without the tools it runs the program as it
# is, which then skips its tests. The folders are removed on any exit.
# Usage: tools/notify-test.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

for tool in dbus-run-session dbus-daemon notify-send; do
    command -v "$tool" >/dev/null || exec "$@"
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
buses=$(realpath "$(dirname "$0")/dbus")

program=$(realpath "$1")
shift
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" BW_NOTIFY_TEST=1 \
    BW_NOTIFY_SEND="$(command -v notify-send)" BW_DBUS_DAEMON="$(command -v dbus-daemon)" \
    BW_NOTIFY_REFUSING_CONF="$buses/refusing.conf" BW_NOTIFY_STANDIN="${BW_NOTIFY_STANDIN:?}" \
    dbus-run-session --config-file="$buses/session.conf" -- "$program" "$@"
