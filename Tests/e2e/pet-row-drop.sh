#!/usr/bin/env bash
# Files dropped from another program on the character picker's pet row: a pet sheet is imported;
# a link to it, a FIFO, a folder without a pet and a dropped text are refused with the row's alert.
set -euo pipefail
. "$(dirname "$0")/wait-for.sh"
probe=$1
drop=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$probe" "$work/files" >"$work/out.log" 2>"$work/err.log" &
pid=$!
wait_for "$work/out.log" '^ready' || { cat "$work/err.log"; echo "the probe did not come up"; exit 1; }
read -r _ x y < <(grep '^ready' "$work/out.log")

lines() { grep -c "$1" "$work/out.log" || true; }
# drop <kind> <payload> <expected exit> <line the row prints>
drop_on_row() {
    local before status=0
    before=$(lines "$4")
    "$drop" "$x" "$y" "$1" "$2" >/dev/null || status=$?
    [ "$status" -eq "$3" ] || { cat "$work/out.log" "$work/err.log"; echo "dropping $2: exit $status, not $3"; exit 1; }
    for _ in $(seq 50); do [ "$(lines "$4")" -gt "$before" ] && return; sleep 0.1; done
    cat "$work/out.log"; echo "dropping $2 did not show: $4"; exit 1
}

drop_on_row uri "file://$work/files/sheet.png" 0 '^imported pack-gpt-sheet$'
drop_on_row uri "file://$work/files/link.png" 0 '^alert 바로가기(링크)는 읽지 않아요'
drop_on_row uri "file://$work/files/fifo.png" 0 '^alert 파일을 읽지 못했어요.$'
drop_on_row uri "file://$work/files/folder" 0 '^alert 펫 폴더나 zip 안에서'
drop_on_row text "just some words" 1 '^alert 파일을 읽지 못했어요.$'
echo "a dropped pet sheet is imported; links, FIFOs, empty folders and texts are refused"
