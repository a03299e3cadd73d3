#!/usr/bin/env bash
# Runs a test program with its own home, config and runtime folders, so that the browser it
# starts keeps its profile and reads the native-messaging hosts there, and the program's socket
# lies there too; BW_TABS_TEST=1 tells the program so. Without chromium it runs the program as
# it is, which then skips its tests. The folders are removed on any exit.
# Usage: tools/browser-tabs-test.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

if ! command -v chromium >/dev/null; then
    exec "$@"
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/runtime"
chmod 700 "$root/runtime"
status=0
HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root/runtime" BW_TABS_TEST=1 "$@" || status=$?
exit "$status"
