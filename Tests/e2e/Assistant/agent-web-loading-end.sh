#!/usr/bin/env bash
# The program ends while the agent's browser is still loading a page of the chat's errand. The
# shop of the errand (web-errand.sh) answers its product page 4 s after the request; 1 s into that
# load the program is ended as E2E_LOADING_END says: "display" (the X server goes, as at the end
# of a session), "term" (SIGTERM, from the session manager) or "ctrlq" (Ctrl+Q in the chat
# window). The program must end with status 0 within 5 s, its resident memory staying near its
# level before the end all the way, with nothing wrong in its log and its settings written with
# the pet's state.
set -euo pipefail
program=$1
probe=$2
keymap=$3
end=${E2E_LOADING_END:?display, term or ctrlq}
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pids=()
pid=""
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
# Qt WebEngine's own code frees some objects with a sized delete of another size; the sanitized
# builds would stop at that inside the engine, which is not ours to mend. What is measured here
# is the program's own memory: the leak checker's scan at the very end reads the whole heap and
# adds 40 to 100 MB and a second of its own, and the sanitizer's quarantine keeps freed memory
# resident, so both are off for this walk (the other walks keep them).
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0:detect_leaks=0:quarantine_size_mb=0"
fi
fail() {
    echo "$1"
    tail -n 60 "$log"
    echo "--- the stand-in's log:"
    cat "$bin/claude.log" 2>/dev/null || true
    echo "--- the shop's log:"
    cat "$home/shop.log"
    exit 1
}
resident_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }

. "$(dirname "$0")/web-errand.sh"
start_shop 4 || fail "the shop did not start"
ask_errand e2e.loadingend "$keymap" || fail "the errand was not asked"
wait_for "$home/shop.log" '^GET /shop.html' 60 || fail "the run never opened the shop"
sleep 1
before=$(resident_kb)
[ -n "$before" ] || fail "the program ended before it was told to"

case $end in
    display) kill "$E2E_XSERVER_PID" ;;
    term) kill -TERM "$pid" ;;
    ctrlq)
        [ "$(xdotool getactivewindow)" = "$dashboard" ] || fail "the chat window is not in front for Ctrl+Q"
        xdotool key ctrl+q
        ;;
    *) fail "no such end: $end" ;;
esac
# Told to end, the program is gone within 5 s, its memory sampled every tenth of a second.
most=$before
samples=""
for _ in $(seq 50); do
    now=$(resident_kb)
    [ -n "$now" ] || break
    samples+=" $((now / 1024))"
    [ "$now" -gt "$most" ] && most=$now
    sleep 0.1
done
# A process that has ended keeps no resident memory, though it is not yet reaped.
[ -z "$(resident_kb)" ] || fail "the program still runs 5 s after the end ($end) began; resident $(resident_kb) kB, $before kB before"
status=0
wait "$pid" || status=$?
pid=""
ended_well "$status" "$log" "($end)" || fail "the program did not end in order ($end)"
# The web engine, started for the errand a second before, is still taking its memory then; a wait
# that spun took 0.8 GB a second.
grew=$(((most - before) / 1024))
[ "$grew" -lt 128 ] || fail "the program's resident memory grew by $grew MB while it ended ($end); MB every 0.1 s:$samples"
! grep -E 'Sanitizer|runtime error:|X11 connection broke|startTimer' "$log" || fail "the program's end went wrong"
pet_state_saved "$(suite_folder e2e.loadingend)" || fail "the settings were not written at the end ($end)"
echo "ended ($end) 1 s into a loading page: status 0, resident at most $grew MB above its $((before / 1024)) MB (MB every 0.1 s:$samples), settings written"
