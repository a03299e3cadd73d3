#!/usr/bin/env bash
# Runs a test program on a private D-Bus session bus that starts no services of its own
# (tools/dbus/session.conf), with its own home and XDG folders, so the user's bus and phone are
# never touched; BW_KDECONNECT_TEST=1 tells it so, and BW_KDECONNECT_STANDIN names the stand-in of
# KDE Connect's daemon it starts. Without dbus-run-session it runs the program as it is, which
# then skips its tests. The folders are removed on any exit.
# Usage: tools/kdeconnect-test.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

command -v dbus-run-session >/dev/null || exec "$@"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
program=$(realpath "$1")
shift
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" BW_KDECONNECT_TEST=1 \
    BW_KDECONNECT_STANDIN="${BW_KDECONNECT_STANDIN:?}" \
    dbus-run-session --config-file="$(realpath "$(dirname "$0")/dbus/session.conf")" -- "$program" "$@"
