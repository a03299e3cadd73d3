#!/usr/bin/env bash
# A test run keeps to its own files. A home holds the user's own settings and data, some of it in
# forms the program would set aside or replace. A suite name that is missing, another option or one
# that would leave its folder ends the program at once with status 2 and the reason; then a test
# run over a good suite sticks a note from the character's menu, is handed a settings file to
# import and, after "다시 시작", comes back in the same suite. Every byte of the user's own files
# is as it was, and nothing new lies in the user's folders: what the runs wrote is in the suite's
# own folder.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
work=$(mktemp -d)
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "${again:-}" ] && kill "$again" 2>/dev/null; rm -rf "$home" "$work"' EXIT
log="$work/err.log"
pids=()
suite=e2e.apart
own="$XDG_DATA_HOME/Kettlemoor-suites/$suite"
fail() { echo "$1"; tail -n 40 "$log" 2>/dev/null; exit 1; }

# The user's own files: settings, and data the program reads at start or on first use. The notes,
# the talk log, the guard's records and the notification store are in forms the program does not
# read, which it would set aside or make anew were they its own in this run.
config="$XDG_CONFIG_HOME/Kettlemoor" data="$XDG_DATA_HOME/Kettlemoor"
mkdir -p "$config" "$data"/{Agent,AgentBrowser/Storage,FolderIcons,Characters/mine,Packs/pack-mine,Backups,Suites/$suite}
python3 - "$config/Kettlemoor.plist" "$config/$suite.plist" <<'PY'
import plistlib, sys
plistlib.dump({"nubbin.firstRun": True, "cursorBuddy": False, "e2e.mine": "the user's"}, open(sys.argv[1], "wb"),
              fmt=plistlib.FMT_BINARY)
# What an earlier test run of the same name kept beside the user's settings.
plistlib.dump({"nubbin.firstRun": True, "cursorBuddy": False}, open(sys.argv[2], "wb"), fmt=plistlib.FMT_BINARY)
PY
printf '[{"text": "unfinished' >"$data/StickyNotes.json"
printf 'not a talk log' >"$data/TalkLog.json"
printf '{"blocks": [' >"$data/Drift.json"
printf '{"days": [' >"$data/Day.json"
printf '{"blocks": [' >"$data/Suites/$suite/Drift.json"
head -c 4096 /dev/urandom >"$data/notifications.db"
head -c 2048 /dev/urandom >"$data/RugPhoto.png"
printf '{"room": "ROOM-MINE", "member": "MEMBER-MINE"}' >"$data/MeetKeychain.json"
printf '[]' >"$data/Agent/pending.json"
printf '{"state":"done"}\n' >"$data/Agent/actions.jsonl"
printf 'cookie' >"$data/AgentBrowser/Storage/Cookies"
head -c 512 /dev/urandom >"$data/FolderIcons/icon.png"
printf '{"id": "mine"}' >"$data/Characters/mine/character.json"
printf '{"id": "pack-mine"}' >"$data/Packs/pack-mine/pack.json"
printf 'backup' >"$data/Backups/earlier.bramblewick"
# Every file and folder under the user's settings and data folders with the hash of its bytes, the
# suite's own folder left out.
snapshot() {
    (cd "$home" && find config data -path "data/Kettlemoor-suites" -prune -o -printf '%y %p\n' | sort |
        while read -r kind path; do
            if [ "$kind" = f ]; then echo "$(sha256sum <"$path" | cut -d' ' -f1) $path"; else echo "$kind $path"; fi
        done)
}
snapshot >"$work/before"
unchanged() {
    snapshot >"$work/after"
    diff "$work/before" "$work/after" >&2 || fail "$1 changed the user's own files (- before, + after)"
}

# Names that cannot be the suite's: the program ends at once, with the reason, before it reads or
# writes anything.
for case in "--qa-defaults|설정 묶음의 이름이 빠졌어요" "--qa-defaults --version|--version은(는) 옵션이라서" \
    "--qa-defaults ../evil|'.'로 시작할 수 없어요" "--qa-defaults qa/../../evil|'/'나 '..'를 쓸 수 없어요"; do
    read -ra arguments <<<"${case%%|*}"
    status=0
    timeout 20 "$program" "${arguments[@]}" >"$work/refused.out" 2>"$work/refused.err" || status=$?
    [ "$status" -eq 2 ] || { cat "$work/refused.err"; fail "${arguments[*]}: status $status, not 2"; }
    grep -qF -- "${case#*|}" "$work/refused.err" || { cat "$work/refused.err"; fail "${arguments[*]}: no reason on stderr"; }
    grep -qF "사용법: Kettlemoor --qa-defaults <설정 묶음>" "$work/refused.err" || fail "${arguments[*]}: no usage line"
    unchanged "${arguments[*]}"
    echo "${arguments[*]}: status 2 and \"$(head -n 1 "$work/refused.err")\""
done
[ ! -e "$home/evil" ] && [ ! -e "$XDG_DATA_HOME/evil" ] || fail "a refused name made a folder"

# The menu's note goes into the suite's own notes.
start_by_character "$suite" || fail "the program shows no character"
before=$(shown_windows)
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "포스트잇 붙이기") || fail "$why"
xdotool mousemove 200 620
for _ in $(seq 100); do [ -s "$own/StickyNotes.json" ] && break; sleep 0.1; done
[ -s "$own/StickyNotes.json" ] || fail "\"포스트잇 붙이기\" stored no note in $own"
shown_since "$before" >/dev/null || fail "no note window came up"
xdotool type --delay 60 "a test run's note"
# The note's text reaches its file while the program runs (10 s at most).
for _ in $(seq 100); do grep -q "a test run's note" "$own/StickyNotes.json" && break; sleep 0.1; done
stop_cleanly "$log"
grep -q "a test run's note" "$own/StickyNotes.json" || fail "the note's text is not in the suite's notes"
pet_state_saved "$own" || fail "the suite's settings were not written in its own folder"
unchanged "a test run with a note"
echo "the note and the settings are the suite's own: $(cd "$own" && ls | tr '\n' ' ')"

# A settings file of another computer, handed to the test run: the import replaces the suite's
# settings and folders, and "다시 시작" brings the program back in the suite, without the file.
mkdir -p "$work/other/config" "$work/other/data" "$work/export"
HOME="$work/other" XDG_CONFIG_HOME="$work/other/config" XDG_DATA_HOME="$work/other/data" \
    "$program" --export-setup "$work/export" >"$work/export.log" 2>&1 || { cat "$work/export.log"; fail "--export-setup failed"; }
setup=$(find "$work/export" -name '*.bramblewick' | sed -n 1p)
[ -n "$setup" ] || fail "--export-setup wrote no settings file"
"$program" --qa-defaults "$suite" "$setup" >"$work/import.out" 2>"$log" &
pid=$!
pids+=("$pid")
# dialog NAME: waits for the program's box (the confirmation, then the notice), a dialog window of
# its own, and answers with its default button.
boxes() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$pid" --name '^브램블윅$' 2>/dev/null || true); do
        if xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep _NET_WM_WINDOW_TYPE_DIALOG >/dev/null; then echo "$window"; fi
    done
}
dialog() {
    local box=""
    for _ in $(seq 300); do
        box=$(boxes | sed -n 1p)
        [ -n "$box" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its $1"
        sleep 0.1
    done
    [ -n "$box" ] || fail "no $1 within 30 s"
    "$probe" shot "$work/$1.png"
    xdotool windowactivate --sync "$box" key Return
    for _ in $(seq 100); do boxes | grep -x "$box" >/dev/null || return 0; sleep 0.1; done
    fail "the $1 stayed after Return"
}
dialog confirmation
dialog "notice with 다시 시작"
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not quit for its restart"
status=0
wait "$pid" || status=$?
ended_well "$status" "$log" "for its restart" || fail "the program did not end in order for its restart"
pid=""
# The new copy: the program again, in this home.
again=""
executable=$(readlink -f "$program")
for _ in $(seq 300); do
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$executable" ] || continue
        tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -xF "HOME=$home" >/dev/null || continue
        again=${proc#/proc/}
    done
    [ -n "$again" ] && break
    sleep 0.1
done
[ -n "$again" ] || fail "no new copy of the program after \"다시 시작\""
arguments=$(tr '\0' ' ' <"/proc/$again/cmdline" | cut -d' ' -f2-)
echo "started again with: $arguments"
[ "$arguments" = "--qa-defaults $suite " ] || fail "the new copy is not in the suite, or opens the file again"
for _ in $(seq 300); do xdotool search --onlyvisible --pid "$again" >/dev/null 2>&1 && break; sleep 0.1; done
kill -TERM "$again"
for _ in $(seq 300); do kill -0 "$again" 2>/dev/null || break; sleep 0.1; done
kill -0 "$again" 2>/dev/null && fail "the new copy did not end on SIGTERM"
again=""
# Not a child of the walk's, the new copy gives no status; what it says goes where the first's did.
[ -z "$(crash_lines "$log")" ] || fail "the new copy's end went wrong: $(crash_lines "$log" | sed -n 1,3p)"
[ -n "$(find "$own/Backups" -mindepth 1 2>/dev/null)" ] || fail "the import kept no backup in the suite's folder"
unchanged "the import and its restart"
echo "the import went into the suite's folder, and the restart kept the suite"
