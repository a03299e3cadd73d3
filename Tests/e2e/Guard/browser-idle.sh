#!/usr/bin/env bash
# The program started without options on a desktop, with no page open, has nothing of the agent's
# browser loaded: after 10 s its memory maps hold no Qt WebEngine library and no GL driver (the
# harness keeps Qt's GLX integration off; here it is on, as on a user's desktop), nor FFmpeg, which
# only a sound libsndfile cannot read loads, nor Evolution Data Server's clients, which only the
# calendar (off by default) and the contacts load. Prints the program's resident memory then.
set -euo pipefail
program=$1
source "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
unset QT_XCB_GL_INTEGRATION
# Mesa's software renderer, were it loaded, unloads before the sanitized builds' leak check.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"; fi

"$program" >"$home/out.log" 2>&1 &
pid=$!
sleep 10
kill -0 "$pid" 2>/dev/null || { cat "$home/out.log"; echo "the program ended on its own"; exit 1; }

loaded=$(grep -oE '/[^ ]*(libQt6WebEngine[^/ ]*|kettlemoor-browser\.so|libGLX_mesa[^/ ]*|dri/[^/ ]*\.so|libav(codec|format)[^/ ]*|kettlemoor-media\.so|lib(ecal|ebook|edataserver|camel|ical)[^/ ]*|kettlemoor-eds\.so)$' "/proc/$pid/maps" | sort -u || true)
resident=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "resident after 10 s with no page open: $((resident / 1024)) MB ($resident kB)"
stop_cleanly "$home/out.log" || exit 1
if [ -n "$loaded" ]; then
    echo "the idle program has loaded:"
    echo "$loaded"
    exit 1
fi
echo "nothing of the browser, of GL, of FFmpeg or of Evolution Data Server is loaded"
