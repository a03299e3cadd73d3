#!/usr/bin/env bash
# The X server goes while the program is still starting and titling its first windows, which Qt
# does through Xlib: started afresh on a desktop of its own each time, with its server ended at
# moments spread over its start, the program ends by itself each time with status 0, without a
# crash and without Qt's own end for a broken connection.
# With --one SECONDS (run under tools/e2e-harness.sh by the walk): one start, its server ended
# SECONDS after it.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"

if [ "${1:-}" = --one ]; then
    seconds=$2 program=$3
    own_home
    log="$home/err.log"
    "$program" >"$log" 2>&1 &
    pid=$!
    sleep "$seconds"
    kill "$E2E_XSERVER_PID"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { echo "the program still runs 30 s after its server went ${seconds} s into its start"; exit 1; }
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || { tail -n 20 "$log"; echo "the program ended with status $status after its server went ${seconds} s into its start"; exit 1; }
    ! grep -E 'Sanitizer|runtime error:|X11 connection broke' "$log" || { echo "the program's end went wrong after its server went ${seconds} s into its start"; exit 1; }
    exit 0
fi

program=$1
walk="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
harness="$(cd "$(dirname "$0")/../.." && pwd)/tools/e2e-harness.sh"
for seconds in 0.1 0.2 0.3 0.4 0.5 0.7 1 1.5 2; do
    "$harness" "$walk" --one "$seconds" "$program"
done
echo "the program ends in order when its X server goes 0.1 to 2 s into its start"
