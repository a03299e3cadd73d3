#!/usr/bin/env bash
# A settings file whose settings hold one array of 400,000 references to one small number (under
# half a megabyte), handed to the running program as a file manager hands it. Its reading may take
# long, and the program answers meanwhile: a plain later start opens its dashboard. SIGTERM right
# then, while the file may still be read, ends the program with status 0 within 5 s, and no staging
# folder is left behind.
set -euo pipefail
program=$1
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
suite=e2e.long
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log" 2>/dev/null; exit 1; }

folder=$(suite_folder "$suite")
python3 - "$home/long.bramblewick" <<'PY'
import datetime, plistlib, sys
# The writer keeps one copy of an equal number, so every element refers to the same object.
setup = {"format": 2, "app": "Bramblewick", "created": datetime.datetime(2026, 12, 1),
         "settings": {"e2e.long": [7] * 400_000}, "files": {}}
plistlib.dump(setup, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
PY
echo "the file holds $(stat -c %s "$home/long.bramblewick") bytes"

"$program" --qa-defaults "$suite" >"$home/out.log" 2>"$log" &
pid=$!
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
    [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break
    sleep 0.1
done
[ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] || fail "the program shows no window"
pages() { grep -c '^QA dash page$' "$log" || true; }
before=$(pages)

# later START_LOG [FILE]: a start with the same settings, handed to the running copy; it must end
# with status 0 once the running copy has it.
later() {
    local status=0
    timeout 60 "$program" --qa-defaults "$suite" "${@:2}" >"$1" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$1"; fail "the later start ($*) ended with $status, not 0"; }
}
later "$home/handed.log" "$home/long.bramblewick"
# With the pet out, a plain later start opens the dashboard; a main thread held by the reading
# would take it in only once the reading is done.
later "$home/plain.log"
for _ in $(seq 300); do [ "$(pages)" -gt "$before" ] && break; sleep 0.1; done
[ "$(pages)" -gt "$before" ] || fail "the program did not answer a later start while it had the file"
echo "the dashboard opened; the import had $(grep -c '^QA box shown' "$log" || true) box(es) up by then"

kill -TERM "$pid"
sent=$(date +%s%N)
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the program still runs 15 s after SIGTERM"
took=$((($(date +%s%N) - sent) / 1000000))
status=0
wait "$pid" || status=$?
pid=""
echo "SIGTERM ended the program in $took ms with status $status"
ended_well "$status" "$log" "after SIGTERM" || fail "the end did not go in order"
[ "$took" -le 5000 ] || fail "the end took $took ms, more than 5 s"
[ -z "$(find "$folder" -maxdepth 1 -name '.setup-*')" ] || fail "a staging folder was left"
