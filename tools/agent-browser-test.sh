#!/usr/bin/env bash
# Runs a test program of the agent's browser off screen with its own home and data folders;
# BW_AGENT_BROWSER_TEST=1 tells the program so. Without Qt WebEngine's engine process it runs the
# program as it is, which then skips its tests. The folders are removed on any exit.
# Usage: tools/agent-browser-test.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

engine=$(ls /usr/lib/qt6/libexec/QtWebEngineProcess /usr/lib/*/qt6/libexec/QtWebEngineProcess 2>/dev/null | sed -n 1p || true)
if [ -z "$engine" ]; then
    exec "$@"
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/data" "$root/config" "$root/runtime"
chmod 700 "$root/runtime"
# Qt WebEngine's own code frees some objects with a sized delete of another size; the sanitized
# builds would stop at that inside the engine, which is not ours to mend.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0"; fi
status=0
HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root/runtime" \
    QT_QPA_PLATFORM=offscreen BW_AGENT_BROWSER_TEST=1 "$@" || status=$?
exit "$status"
