#!/usr/bin/env bash
# The quick ask of a desktop clone, with the reminders stored on, answers "오늘 할 일 얼마나
# 했어요?" with "할 일 보기". On a desktop with no task program that button says which programs it
# looked for; once a task program is installed (a stand-in with Planify's desktop id, whose
# command leaves a mark), the same button starts it.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
probe=$2
own_home
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
# The walk's own application folder is the only one: the system's data folder stands beside it
# with everything but its applications, so a task program installed on this machine is not found.
apps="$home/desk/applications"
mkdir -p "$apps" "$home/system"
for entry in /usr/share/*; do
    [ "${entry##*/}" = applications ] || ln -s "$entry" "$home/system/"
done
export XDG_DATA_DIRS="$home/desk:$home/system"
python3 - "$(suite_folder e2e.quicktodos)/e2e.quicktodos.plist" <<'PY'
import json, plistlib, sys
clones = {"on": True, "clones": [{"id": "00000000-0000-4000-8000-000000000001", "x": 0.5, "y": 0.1}],
          "moves": False, "interacts": False, "tag": False, "train": False}
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"cursorBuddy": False, "nubbin.firstRun": True, "assistant.reminders": True, "desktopClones": json.dumps(clones).encode()},
                  f, fmt=plistlib.FMT_BINARY)
PY
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
missing="이 데스크톱에서 열 할 일 프로그램을 찾지 못했어요. 찾아본 프로그램: GNOME To Do, Planify, Evolution"
mark="$home/task-program-started"

# press LABEL: clicks the quick ask's button LABEL once it has settled.
press() {
    local at
    at=$(settled_page_button "quick ask" "$log" "$1") || fail "the quick ask shows no \"$1\""
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
}

watch_scene e2e.quicktodos || exit 1
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
read -r _ cx cy < <("$probe" where "$home/desktop.png" "$home/last.png" 0 $((height / 2)) "$width" $((height / 2)) |
    awk '$1 == "b" && NF == 3')
[ -n "${cx:-}" ] || fail "no clone on the screen"
xdotool mousemove "$cx" "$cy" keydown alt click 1 keyup alt
press "오늘 할 일 얼마나 했어요?"
press "할 일 보기"
at=$(wait_page_text "quick ask" "$log" "$missing") || fail "\"할 일 보기\" with no task program said nothing of the programs it looked for"
[ "$(wc -l <<<"$at")" -eq 1 ] || fail "the quick ask says it $(wc -l <<<"$at") times"
[ ! -e "$mark" ] || fail "a task program started though none is installed"
echo "with no task program, \"할 일 보기\" says which programs it looked for"

cat >"$apps/io.github.alainm23.planify.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Planify
Exec=touch $mark
DESKTOP
press "오늘 할 일 얼마나 했어요?"
press "할 일 보기"
for _ in $(seq 200); do [ -e "$mark" ] && break; sleep 0.1; done
[ -e "$mark" ] || fail "\"할 일 보기\" did not start the installed task program"
echo "with a task program installed, \"할 일 보기\" starts it"
stop_cleanly "$log"
