#!/usr/bin/env bash
# With the guard and the day record switched on in the stored settings, another program's window in
# front fills the day record, but the program's own dashboard in front adds nothing to it: no block
# of the program itself, in the day record or in the guard's log, before or after the other window
# comes back. Both records lie in the test run's own folder, none in the user's.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/../wait-for.sh"
own_home
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export LANGUAGE=ko LANG=C.UTF-8
# The window manager brings the windows to the front: it must be up first.
for _ in $(seq 300); do xprop -root _NET_SUPPORTED 2>/dev/null | grep _NET_ACTIVE_WINDOW >/dev/null && break; sleep 0.1; done
log="$home/err.log"
day="$XDG_DATA_HOME/Kettlemoor-suites/e2e.guardself/Day.json"

fail() { echo "$1"; tail -n 40 "$log"; [ -f "$day" ] && cat "$day"; exit 1; }

# The whole day on every day.
python3 - "$(suite_folder e2e.guardself)/e2e.guardself.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "day.on": True,
                   "drift.hours": b'{"start":0,"end":0,"weekdaysOnly":false}'}, f, fmt=plistlib.FMT_BINARY)
PY

# blocks_of KEY AFTER: how many day-record blocks of the application KEY start at or after AFTER
# (seconds since 1970).
blocks_of() {
    [ -f "$day" ] || { echo 0; return; }
    python3 - "$day" "$1" "$2" <<'PY'
import json, sys
blocks = json.load(open(sys.argv[1])).get("blocks", [])
print(sum(1 for b in blocks if b.get("key") == sys.argv[2] and b.get("start", 0) >= float(sys.argv[3])))
PY
}

# own_blocks FILE: the blocks of FILE (the day record or the guard's log) that name the program.
own_blocks() {
    [ -f "$1" ] || return 0
    python3 - "$1" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1])).get("blocks", []):
    if any(str(b.get(field, "")).lower() == "kettlemoor" for field in ("key", "app", "top")):
        print(b)
PY
}

# wait_for_block KEY AFTER: waits up to 30 s for a block of KEY that starts at or after AFTER.
wait_for_block() {
    for _ in $(seq 300); do
        [ "$(blocks_of "$1" "$2")" -gt 0 ] && return 0
        sleep 0.1
    done
    fail "no day-record block of $1 from $2 on"
}

"$probe" window qa.bramblewick.work >"$home/work.log" 2>&1 &
pids+=($!)
work=""
for _ in $(seq 200); do work=$(xdotool search --onlyvisible --class qa.bramblewick.work 2>/dev/null | sed -n 1p) && [ -n "$work" ] && break; sleep 0.1; done
[ -n "$work" ] || fail "the other program's window did not show"
# Away from the lower left, where the character comes to rest.
xdotool windowmove --sync "$work" 640 0

# The test run makes blocks 2 s long, sampled every second.
xdotool mousemove 300 300
"$program" --qa-defaults e2e.guardself --qa-drift-block 2 >"$home/out.log" 2>"$log" &
pid=$!
pids+=("$pid")
lead_character || fail "the program shows no character"
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
xdotool windowactivate --sync "$work"
wait_for_block qa.bramblewick.work 0
echo "the other program's window in front fills the day record"

why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
dashboard=$(framed_window '^(브램블윅|Bramblewick)$') || fail "\"설정 열기\" opened no dashboard"
xdotool windowactivate --sync "$dashboard"
# Three whole blocks with the dashboard in front, each sampled twice over.
sleep 6
[ "$(xdotool getactivewindow)" = "$dashboard" ] || fail "the dashboard did not stay in front"
back=$(date +%s)
xdotool windowactivate --sync "$work"
# The blocks of the time in front of the dashboard are written at the latest when the other
# window's next block is.
wait_for_block qa.bramblewick.work "$back"

mine=$(own_blocks "$day")
[ -z "$mine" ] || fail "the day record holds blocks of the program itself: $mine"
mine=$(own_blocks "$XDG_DATA_HOME/Kettlemoor-suites/e2e.guardself/Drift.json")
[ -z "$mine" ] || fail "the guard's log holds blocks of the program itself: $mine"
for record in Drift.json Day.json; do
    [ ! -e "$XDG_DATA_HOME/Kettlemoor/$record" ] || fail "the test run wrote the user's own $record"
done
stop_cleanly "$log" || fail "the program did not end in order"
echo "with the dashboard in front neither the day record nor the guard took a look at the program itself"
