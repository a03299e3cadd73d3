#!/usr/bin/env bash
# The paw's quit of the application in front (--drift-qa-terminate, the guard's own closing step)
# asks its windows to close through the window manager, as their close buttons would: an editor
# with unsaved work shows its question and keeps running, and one without ends on its own.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/../wait-for.sh"
own_home
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export LANGUAGE=ko LANG=C.UTF-8
# The window manager asks the windows to close and brings them to the front: it must be up first.
for _ in $(seq 300); do xprop -root _NET_SUPPORTED 2>/dev/null | grep _NET_CLOSE_WINDOW >/dev/null && break; sleep 0.1; done

# front CLASS HOW: starts the probe window of that class answering HOW, as $editor, and brings it
# to the front.
front() {
    "$probe" "$2" "$1" >"$home/$1.log" 2>&1 &
    editor=$!
    pids+=("$editor")
    local window=""
    for _ in $(seq 200); do window=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | sed -n 1p) && [ -n "$window" ] && break; sleep 0.1; done
    [ -n "$window" ] || { cat "$home/$1.log"; echo "the $1 window did not show"; exit 1; }
    xdotool windowactivate --sync "$window"
}

front qa.bramblewick.asker asks
status=0
"$program" --drift-qa-terminate qa.bramblewick.asker >"$home/asker.out" 2>"$home/asker.err" || status=$?
cat "$home/asker.out"
grep -q '^terminate true · 종료됨 false$' "$home/asker.out" || { cat "$home/asker.err"; echo "the asking editor was not asked, or it ended"; exit 1; }
[ "$status" -eq 1 ] || { echo "an application that stays is reported with status $status"; exit 1; }
kill -0 "$editor" 2>/dev/null || { cat "$home/qa.bramblewick.asker.log"; echo "the asking editor was killed"; exit 1; }
wait_for "$home/qa.bramblewick.asker.log" '^asked$'
question=""
for _ in $(seq 100); do question=$(xdotool search --onlyvisible --name '^저장할까요\?$' 2>/dev/null | sed -n 1p) && [ -n "$question" ] && break; sleep 0.1; done
[ -n "$question" ] || { xwininfo -root -tree; echo "the editor's question is not on screen"; exit 1; }
echo "the editor with unsaved work was asked to close and shows its question"

front qa.bramblewick.closer closes
"$program" --drift-qa-terminate qa.bramblewick.closer >"$home/closer.out" 2>"$home/closer.err" ||
    { cat "$home/closer.out" "$home/closer.err"; echo "the editor without unsaved work did not end"; exit 1; }
cat "$home/closer.out"
grep -q '^terminate true · 종료됨 true$' "$home/closer.out" || { echo "the closing editor's end was not reported"; exit 1; }
status=0
wait "$editor" || status=$?
[ "$status" -eq 0 ] || { echo "the closing editor ended with status $status, not by its own close"; exit 1; }
grep -q '^closing$' "$home/qa.bramblewick.closer.log" || { echo "the closing editor was never asked to close"; exit 1; }
echo "the editor without unsaved work closed its window and ended"
