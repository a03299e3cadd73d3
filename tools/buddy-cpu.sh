#!/usr/bin/env bash
# The cursor buddy's CPU share in the running program: starts Kettlemoor on a private desktop
# (tools/e2e-harness.sh) with the buddy switched on, then reads the process's CPU time from
# /proc/<pid>/stat over 30 s with the pointer still and over 30 s with xdotool moving it, and
# prints both as a percentage of one core. Budgets: 0.5 % still, 3 % following the pointer.
# With --guard it measures the still buddy alone and then, in a second run, with the distraction
# guard and the day record sampling every 10 s beside it, over 60 s each, and prints what the
# sampling adds, in percent of one core (budget 0.3 %) and as a ratio to the buddy alone.
# Usage: tools/buddy-cpu.sh [--guard] [path/to/Kettlemoor]   (default: the first Kettlemoor under build/)
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    guard=""
    if [ "${1:-}" = "--guard" ]; then guard=--guard; shift; fi
    exec "$here/e2e-harness.sh" "$here/buddy-cpu.sh" --inside "$guard" "${1:-}"
fi
shift
guard=$1
shift
program=${1:-}
if [ -z "$program" ]; then
    program=$(find build -type f -name Kettlemoor -perm -u+x 2>/dev/null | head -n 1)
fi
[ -x "$program" ] || { echo "no Kettlemoor program found; pass its path" >&2; exit 2; }

home=$(mktemp -d)
pid=""
stop() {
    if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    pid=""
}
trap 'stop; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"

start() {  # the settings to store, as Python keyword arguments; then the program runs and settles
    stop
    rm -rf "$home/config" "$home/data"
    mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
    python3 - "$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist" "$@" <<'PY'
import plistlib, sys
settings = {"cursorBuddy": True}
for pair in sys.argv[2:]:
    settings[pair] = True
with open(sys.argv[1], "wb") as f:
    plistlib.dump(settings, f, fmt=plistlib.FMT_BINARY)
PY
    xdotool mousemove 400 300
    "$program" >"$home/out.log" 2>&1 &
    pid=$!
    sleep 5  # start-up and the first frames
    kill -0 "$pid" 2>/dev/null || { cat "$home/out.log"; echo "the program ended on its own" >&2; exit 1; }
}

ticks=$(getconf CLK_TCK)
# utime + stime of the process, in clock ticks (fields 14 and 15; the name may hold spaces).
cpu() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
share() {  # seconds, then the command that keeps the pointer busy (or nothing)
    local seconds=$1 start end
    shift
    start=$(cpu)
    if [ $# -gt 0 ]; then "$@" "$seconds"; else sleep "$seconds"; fi
    end=$(cpu)
    awk -v d=$((end - start)) -v hz="$ticks" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * d / hz / s}'
}
wander() {  # moves the pointer around a circle for the given seconds, 30 times a second
    local until=$((SECONDS + $1)) i=0
    while [ $SECONDS -lt $until ]; do
        xdotool mousemove $((600 + 250 * (i % 40 < 20 ? i % 20 : 20 - i % 20) / 20)) $((400 + 150 * ((i / 7) % 2)))
        i=$((i + 1))
        sleep 0.033
    done
}

if [ -n "$guard" ]; then
    # Still, but well inside the guard's idle limit of 120 s, so that every tick takes a look.
    start
    alone=$(share 60)
    start drift.on day.on
    beside=$(share 60)
    echo "still buddy: ${alone} % alone, ${beside} % with the guard and the day record sampling"
    awk -v a="$alone" -v b="$beside" 'BEGIN {
        printf "the sampling adds %.2f %% of one core (budget 0.3 %%), %.2f times the buddy alone\n", b - a, (a > 0 ? b / a : 0)
    }'
    exit 0
fi

start
still=$(share 30)
moving=$(share 30 wander)
echo "cursor buddy CPU: still ${still} % (budget 0.5 %), following the pointer ${moving} % (budget 3 %)"
echo "resident: $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")"
