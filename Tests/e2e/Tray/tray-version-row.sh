#!/usr/bin/env bash
# The version row of the status item's menu says how new versions come: by themselves to a copy
# unpacked into the user's own folders while "자동 업데이트" is on, not while it is off, and never
# by themselves to a copy that cannot replace itself (the build tree's, found where no copy lives).
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"

# A copy as an unpacked download holds it: bin/Kettlemoor beside share/kettlemoor, all the user's.
unpacked="$home/prefix/bin/Kettlemoor"
mkdir -p "$home/prefix/bin" "$home/prefix/share"
cp "$program" "$unpacked"
ln -s "$(dirname "$program")/Resources" "$home/prefix/share/kettlemoor"

start_tray "$home"

# row COPY SWITCH TEXT: COPY started with "자동 업데이트" stored SWITCH shows TEXT after its version
# in the menu a click on its tray item opens.
row() {
    python3 - "$(suite_folder e2e.versionrow)/e2e.versionrow.plist" "$2" <<'PY'
import plistlib, sys
plistlib.dump({"autoUpdate": sys.argv[2] == "on"}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
PY
    "$1" --qa-defaults e2e.versionrow >"$home/out.log" 2>"$log" &
    pid=$!
    pids+=($pid)
    local icon shown rows
    icon=$(docked_icon "$pid") || fail "no tray icon"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    shown=$(menus_shown "$log")
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    menu_row "$log" "종료" "$shown" >/dev/null || fail "the status item's menu did not open"
    rows=$(grep '^QA menu row' "$log" | sed 's/^QA menu row [^ ]* [^ ]* [^ ]* [^ ]* //' | grep '^버전 ' || true)
    [ "$(sed 's/^버전 [^ ]* · //' <<<"$rows" | sort -u)" = "$3" ] ||
        fail "$1 with the switch $2: the version row says \"$rows\", not \"… · $3\""
    echo "$(basename "$(dirname "$(dirname "$1")")")/bin/Kettlemoor, switch $2: $(sort -u <<<"$rows")"
    xdotool key Escape
    stop_cleanly "$log"
    for _ in $(seq 50); do [ -z "$(docked)" ] && break; sleep 0.1; done
}

row "$unpacked" on "새 버전은 저절로 받아요"
row "$unpacked" off "자동 업데이트가 꺼져 있어요"
row "$program" on "이 설치는 새 버전을 저절로 받지 못해요"
echo "the version row follows the switch and the kind of copy"
