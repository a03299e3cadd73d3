#!/usr/bin/env bash
# The walks' end helpers (Tests/e2e/wait-for.sh) on a table of ends: ended_well on logs that each
# hold one line of a crash kind, on a missing log and on a clean one; stop_cleanly on a program
# that ends on SIGTERM and on one deaf to it, which must fail within its limit, saying so, and be
# killed.
# Usage: Tests/Tools/end-helpers-table.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
. "$root/Tests/e2e/wait-for.sh"
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
faults=0

# expect WANT WHAT COMMAND...: runs COMMAND and counts a fault unless it passes or fails as WANT.
expect() {
    local want=$1 what=$2 said
    shift 2
    if "$@" >"$work/said" 2>&1; then said=passes; else said=fails; fi
    [ "$said" = "$want" ] && return 0
    echo "$what: $said, expected it $want"
    sed 's/^/    /' "$work/said"
    faults=$((faults + 1))
}

# Each line a log may hold, with what ended_well 0 must say of it.
while IFS='|' read -r want line; do
    printf 'QA started\n%s\nQA ended\n' "$line" >"$work/row.log"
    expect "$want" "a log with \"$line\"" ended_well 0 "$work/row.log" "after SIGTERM"
done <<'ROWS'
passes|QA settings saved
passes|QA the worker's thread ended in order
fails|Segmentation fault (core dumped)
fails|Aborted
fails|==4711==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010
fails|Sources/Kettlemoor/App/Main.cpp:12:3: runtime error: signed integer overflow
fails|==4711==ERROR: LeakSanitizer: detected memory leaks
fails|WARNING: ThreadSanitizer: data race (pid=4711)
fails|QFATAL: the display went away
fails|terminate called after throwing an instance of 'std::runtime_error'
fails|free(): double free detected in tcache 2
fails|*** stack smashing detected ***: terminated
fails|QThread: Destroyed while thread is still running
ROWS

: >"$work/clean.log"
expect passes "a clean, empty log" ended_well 0 "$work/clean.log" "after SIGTERM"
expect fails "a clean log and status 1" ended_well 1 "$work/clean.log" "after SIGTERM"
expect fails "a log that is not there" ended_well 0 "$work/missing.log" "after SIGTERM"
expect fails "crash lines of a log that is not there" crash_lines "$work/missing.log"
grep -q "no log at $work/missing.log" "$work/said" || { echo "a missing log is not named"; faults=$((faults + 1)); }

# A program that ends on SIGTERM with status 0, once it is listening.
sh -c 'trap "exit 0" TERM; echo listening; while :; do sleep 0.1; done' >"$work/obedient.log" 2>&1 &
pid=$!
wait_for "$work/obedient.log" '^listening' >/dev/null
expect passes "a program that ends on SIGTERM" stop_cleanly "$work/obedient.log" 5
[ -z "$pid" ] || { echo "stop_cleanly left \$pid set"; faults=$((faults + 1)); }

# A program deaf to SIGTERM: it fails within the limit, says why, and is killed.
sh -c 'trap "" TERM; echo listening; while :; do sleep 0.1; done' >"$work/deaf.log" 2>&1 &
pid=$!
deaf=$pid
wait_for "$work/deaf.log" '^listening' >/dev/null
expect fails "a program deaf to SIGTERM" stop_cleanly "$work/deaf.log" 2
grep -q "still ran 2 s after SIGTERM" "$work/said" || { echo "the deaf program's end is not told"; faults=$((faults + 1)); }
! kill -0 "$deaf" 2>/dev/null || { echo "the deaf program still runs"; kill -KILL "$deaf"; faults=$((faults + 1)); }

[ "$faults" -eq 0 ] || { echo "$faults rows went wrong"; exit 1; }
echo "every end told as it should be"
