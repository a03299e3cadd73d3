#!/usr/bin/env bash
# The X server goes while the program is still starting and titling its first windows, which Qt
# does through Xlib: started afresh on a desktop of its own each time, with its server ended at
# moments spread over its start from its connection on, the program ends by itself each time with
# status 0, without a crash and without Qt's own end for a broken connection.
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
    # The moments count from the program's connection to the server, which Qt's first window of
    # its own marks: a server gone before that leaves Qt nothing to start on.
    for _ in $(seq 100); do
        xwininfo -root -children 2>/dev/null | grep '"Qt Selection Owner for Kettlemoor"' >/dev/null && break
        sleep 0.1
    done
    sleep "$seconds"
    server_gone "$log" || { tail -n 20 "$log"; echo "(its server went ${seconds} s after it connected)"; exit 1; }
    exit 0
fi

program=$1
walk="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
harness="$(cd "$(dirname "$0")/../.." && pwd)/tools/e2e-harness.sh"
for seconds in 0.1 0.2 0.3 0.4 0.5 0.7 1 1.5 2 3; do
    "$harness" "$walk" --one "$seconds" "$program"
done
echo "the program ends in order when its X server goes 0.1 to 3 s after it connected"
