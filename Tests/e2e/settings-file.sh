#!/usr/bin/env bash
# The settings file as a user's machine may hold it: a symbolic link (as dotfile managers make) is
# read and saved through, and stays a link; with a read-only settings folder, or a read-only home
# where no settings folder can be made, the program starts, runs and says once, in the
# character's bubble, that changes cannot be kept; a truncated file is kept aside, the bubble says
# under which name, and its bytes lie there unchanged.
set -euo pipefail
program=$1
. "$(dirname "$0")/wait-for.sh"
work=$(mktemp -d)
pid=""
locked=()
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    for folder in "${locked[@]}"; do chattr -i "$folder" 2>/dev/null || chmod u+w "$folder"; done
    rm -rf "$work"
}
trap cleanup EXIT
export LANGUAGE=ko LANG=C.UTF-8
log=""
fail() { echo "$1"; [ -n "$log" ] && tail -n 40 "$log"; exit 1; }

# read_only FOLDER: the program may not add, rename or remove anything in FOLDER, even as root
# (the folder is then marked immutable); this machine cannot do that, the test is skipped.
read_only() {
    if [ "$(id -u)" -eq 0 ]; then
        chattr +i "$1" 2>/dev/null || { echo "cannot make a folder read-only for root here"; exit 77; }
    else
        chmod a-w "$1"
    fi
    locked+=("$1")
}

# plist_value FILE KEY: the value stored under KEY in the binary property list FILE, as Python
# prints it; "absent" when the key is not there.
plist_value() {
    python3 - "$1" "$2" <<'PY'
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    print(plistlib.load(f).get(sys.argv[2], "absent"))
PY
}

# write_plist FILE: a binary property list of a settings file that has seen its first run, with
# the cursor friend on.
write_plist() {
    python3 - "$1" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"nubbin.firstRun": True, "cursorBuddy": True, "e2e.marker": "kept"}, f, fmt=plistlib.FMT_BINARY)
PY
}

# start NAME SUITE [bare]: starts the program as $pid with the settings suite SUITE in the home
# "$work/NAME" (its errors in $log), with its settings and data folders inside it, or, when bare,
# where they are by default.
start() {
    local home="$work/$1"
    mkdir -p "$home"
    log="$work/$1.log"
    if [ "${3:-}" = bare ]; then
        env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$program" --qa-defaults "$2" >"$work/$1.out" 2>"$log" &
    else
        HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$program" --qa-defaults "$2" \
            >"$work/$1.out" 2>"$log" &
    fi
    pid=$!
}

# shown: waits up to 60 s for a window of the program's to show.
shown() {
    for _ in $(seq 600); do
        [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
        sleep 0.1
    done
    fail "no window of the program's within 60 s"
}

# notice PATTERN: waits up to 60 s for the character's bubble to show a line matching PATTERN,
# checks that a window of the bubble's size stands where the bubble was shown, and prints the line.
notice() {
    local line="" frame size at
    for _ in $(seq 600); do
        line=$(grep -m1 "^QA bubble shown .*$1" "$log" || true)
        [ -n "$line" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
        sleep 0.1
    done
    [ -n "$line" ] || fail "no bubble saying \"$1\" within 60 s"
    [ "$(grep -c "^QA bubble shown .*$1" "$log")" -eq 1 ] || fail "the notice was shown more than once"
    frame=$(awk '{print $4}' <<<"$line")
    size=${frame%%+*} at=${frame#"$size"}
    xwininfo -root -tree | awk -v size="$size" -v at="$at" '$NF == at && index($(NF - 1), size "+") == 1 {found = 1} END {exit !found}' ||
        fail "no window of the bubble at $frame"
    echo "$line"
}

# A settings file linked from a dotfiles folder: read (its first run is over, so the first-run
# defaults are not applied again) and saved through the link when the program ends.
folder="$work/link/data/Kettlemoor-suites/e2e.link"
mkdir -p "$folder" "$work/link/dotfiles"
target="$work/link/dotfiles/e2e.link.plist"
write_plist "$target"
ln -s ../../../dotfiles/e2e.link.plist "$folder/e2e.link.plist"
start link e2e.link
shown
stop_cleanly "$log"
[ -L "$folder/e2e.link.plist" ] || fail "the settings file is no longer a link"
[ "$(plist_value "$target" e2e.marker)" = kept ] || fail "what the linked file held was not read"
[ "$(plist_value "$target" cursorBuddySize)" = absent ] || fail "the first-run defaults were applied again"
pet_state_saved "$work/link/dotfiles" || fail "the pet's state was not saved through the link"
[ "$(find "$folder" -name '*.plist' -type f | wc -l)" -eq 0 ] || fail "a settings file was written beside the link"
echo "a linked settings file is read and saved where the link leads, and stays a link"

# A read-only settings folder.
folder="$work/locked/data/Kettlemoor-suites/e2e.locked"
mkdir -p "$folder"
write_plist "$folder/e2e.locked.plist"
cp "$folder/e2e.locked.plist" "$work/locked.before"
read_only "$folder"
start locked e2e.locked
notice "$folder에 쓸 수 없어서 설정을 저장할 수 없어요"
kill -0 "$pid" 2>/dev/null || fail "the program ended after its notice"
stop_cleanly "$log"
cmp -s "$folder/e2e.locked.plist" "$work/locked.before" || fail "the read-only folder's settings file changed"
echo "a read-only settings folder: the program runs and says its changes cannot be kept"

# A read-only home with no settings or data folder yet: the program still starts.
mkdir -p "$work/homeless"
read_only "$work/homeless"
start homeless e2e.homeless bare
notice "$work/homeless/.local에 쓸 수 없어서 설정을 저장할 수 없어요"
stop_cleanly "$log"
echo "a read-only home: the program runs and says its changes cannot be kept"

# A truncated settings file.
folder="$work/truncated/data/Kettlemoor-suites/e2e.truncated"
mkdir -p "$folder"
write_plist "$work/whole.plist"
head -c 40 "$work/whole.plist" >"$folder/e2e.truncated.plist"
cp "$folder/e2e.truncated.plist" "$work/truncated.before"
start truncated e2e.truncated
notice "설정 파일을 읽을 수 없어서 $folder/e2e.truncated.plist.unreadable(으)로 옮겨 두고 기본 설정으로 시작했어요"
stop_cleanly "$log"
cmp -s "$folder/e2e.truncated.plist.unreadable" "$work/truncated.before" ||
    fail "the kept-aside file does not hold the old bytes"
[ "$(plist_value "$folder/e2e.truncated.plist" e2e.marker)" = absent ] || fail "the truncated file was read"
echo "a truncated settings file is kept aside under the name the bubble says, its bytes unchanged"
