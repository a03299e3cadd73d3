# Sourced by the end-to-end scripts.
source "$(dirname "${BASH_SOURCE[0]}")/walk-start.sh"
# wait_for FILE PATTERN [SECONDS]: waits up to SECONDS (10 unless given) for a line of FILE
# matching PATTERN; without one it shows the file and fails.
wait_for() {
    for _ in $(seq $((${3:-10} * 10))); do grep -q "$2" "$1" && return 0; sleep 0.1; done
    echo "no \"$2\" in $1:"
    cat "$1"
    return 1
}

# type_text KEYMAP TEXT [DELAY]: types TEXT (DELAY ms between keys, 150 unless given) into the
# window with the keyboard focus. The letters the keyboard map lacks are first given keys of their
# own by KEYMAP (the KeymapProbe), so that xdotool types them without rebinding a key for each one,
# which a program on a loaded machine may read after the key is unbound again, as no letter.
type_text() {
    "$1" "$2" || { echo "the letters of \"$2\" could not be given keys"; return 1; }
    xdotool type --delay "${3:-150}" "$2"
}

# own_home: gives the program a home of its own ($home, with its settings folder), removed at exit
# after the program started as $pid is stopped.
own_home() {
    home=$(mktemp -d)
    pid=""
    trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; remove_tree "$home"' EXIT
    export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
    mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
}

# remove_tree FOLDER: removes FOLDER, trying again for 5 s while something told to end writes into
# it still (a browser's helper processes outlive the browser by a moment).
remove_tree() {
    for _ in $(seq 50); do rm -rf "$1" 2>/dev/null && return 0; sleep 0.1; done
    rm -rf "$1"
}

# suite_folder SUITE: the folder where a test run over SUITE keeps every file of its own, its
# settings as "SUITE.plist" too; made when missing.
suite_folder() {
    mkdir -p "$XDG_DATA_HOME/Kettlemoor-suites/$1"
    echo "$XDG_DATA_HOME/Kettlemoor-suites/$1"
}

# crash_lines LOG: the lines of LOG that tell of a crash, a sanitizer's report or a fatal end Qt
# or the C++ library wrote; nothing if none. A LOG that cannot be read is a line of its own, and
# fails: an end whose log went elsewhere is no end seen in order.
crash_lines() {
    [ -f "$1" ] && [ -r "$1" ] || { echo "no log at $1"; return 1; }
    grep -E 'Segmentation fault|core dumped|Aborted|AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer|ThreadSanitizer|runtime error:|QFATAL|terminate called|double free|stack smashing|QThread: Destroyed while thread is still running|blocking call on the UI thread' \
        "$1" || true
}

# ended_well STATUS LOG HOW: whether a copy of the program that ended (HOW: "after SIGTERM", ...)
# with exit STATUS and wrote LOG ended in order: status 0 and no crash line in LOG; says why not.
ended_well() {
    local crashed
    crashed=$(crash_lines "$2") || true
    [ "$1" -eq 0 ] || echo "exit status $3: $1"
    [ -z "$crashed" ] || echo "the program's end went wrong $3: $(echo "$crashed" | sed -n 1,3p)"
    [ "$1" -eq 0 ] && [ -z "$crashed" ]
}

# stop_cleanly LOG [SECONDS]: ends the program started as $pid with SIGTERM and fails, showing
# LOG, unless it exits within SECONDS (30 unless given) with status 0 and LOG tells of no crash
# (ended_well). A program still running then is killed.
stop_cleanly() {
    local status=0 limit=$((${2:-30} * 10))
    kill -TERM "$pid"
    for _ in $(seq "$limit"); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
        tail -n 40 "$1"
        echo "the program still ran ${2:-30} s after SIGTERM, and was killed"
        return 1
    fi
    wait "$pid" || status=$?
    pid=""
    ended_well "$status" "$1" "after SIGTERM" >"$1.end" && return 0
    tail -n 40 "$1"
    cat "$1.end"
    return 1
}

# watch_scene SETTINGS [AREA...]: with the pointer in the corner, shoots the bare desktop, starts
# $program from the stored SETTINGS as $pid and, once the scene has come up, shoots the screen, a
# second later and 10 s after that, with $probe, to desktop.png, first.png, second.png and
# last.png in $home. The scene has come up when each AREA ("x y w h", the whole screen unless
# given) differs from the bare desktop in over 1000 pixels, and in no more than a tenth more than
# half a second before: a start on a loaded machine may show one window before the next, or a
# window before it is drawn whole (60 s at most).
watch_scene() {
    local areas=("${@:2}") shown="" before came_up="" area
    [ "${#areas[@]}" -gt 0 ] || areas=("0 0 $(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')")
    xdotool mousemove 0 0
    "$probe" shot "$home/desktop.png"
    "$program" --qa-defaults "$1" >"$home/out.log" 2>"$home/err.log" &
    pid=$!
    for _ in $(seq 120); do
        sleep 0.5
        kill -0 "$pid" 2>/dev/null || { cat "$home/out.log" "$home/err.log"; echo "the program ended on its own"; return 1; }
        "$probe" shot "$home/first.png"
        before=$shown shown=""
        for area in "${areas[@]}"; do
            # shellcheck disable=SC2086
            shown+="$("$probe" differ "$home/desktop.png" "$home/first.png" $area) "
        done
        if awk -v before="$before" -v now="$shown" 'BEGIN {
            n = split(now, a, " ")
            if (split(before, b, " ") != n) exit 1
            for (i = 1; i <= n; i++) if (a[i] <= 1000 || a[i] * 10 > b[i] * 11) exit 1
        }'; then
            came_up=yes
            break
        fi
    done
    [ -n "$came_up" ] || { echo "the scene did not come up (pixels shown: ${shown:-none})"; return 1; }
    # What changes in one second, and what a trail would add over ten more: these waits are the
    # spans measured.
    sleep 1
    "$probe" shot "$home/second.png"
    sleep 9
    "$probe" shot "$home/last.png"
}

# server_gone LOG: ends the X server under the program started as $pid, with no signal; says why
# and fails unless the program then ends by itself within 30 s, with status 0 and nothing wrong in
# LOG (a sanitizer's report, Qt's own end for a broken connection).
server_gone() {
    local status=0
    kill "$E2E_XSERVER_PID"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the program still runs 30 s after the X server went"
        return 1
    fi
    wait "$pid" || status=$?
    pid=""
    ended_well "$status" "$1" "after the X server went" || return 1
    ! grep 'X11 connection broke' "$1" || { echo "the program's end went wrong"; return 1; }
}

# end_session LOG: the X server goes as at the end of a session (server_gone), and the program's
# settings must have been written.
end_session() {
    server_gone "$1" || return 1
    pet_state_saved "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/Kettlemoor-suites" || { echo "the settings were not written at the end"; return 1; }
}

# pet_state_saved FOLDER...: whether a settings file under one of the FOLDERs holds the pet's state.
pet_state_saved() {
    local saved
    saved=$(find "$@" -name '*.plist' -print0 2>/dev/null | xargs -0 python3 -c '
import plistlib, sys
print(any("petState" in plistlib.load(open(p, "rb")) for p in sys.argv[1:]))')
    [ "$saved" = True ]
}

# character_at PROBE FOLDER [X Y W H]: with the program started as $pid and the pointer at 300,300
# since it started or for the last moment, leads the character to the lower left and prints where
# it comes to rest (character_rest; the screenshots go to FOLDER, and only what changes inside the
# rectangle, when given, counts); fails when no character is seen. First the first window of the
# program started as $pid, when set (30 s at most), and the character's walk to the pointer: until
# it has stopped once it moved, or for 4 s in which nothing moved (it stood there already).
character_at() {
    local since size
    size=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
    for _ in $(seq 300); do
        [ -z "${pid:-}" ] || [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break
        sleep 0.1
    done
    "$1" shot "$2/called.png"
    since=$SECONDS
    while :; do
        at_rest "$2/start" || true
        "$1" shot "$2/start.png"
        # shellcheck disable=SC2086
        [ "$("$1" differ "$2/called.png" "$2/start.png" 0 0 $size)" -lt 1500 ] || break
        [ $((SECONDS - since)) -lt 4 ] || break
    done
    for y in $(seq 320 20 620); do xdotool mousemove 200 "$y"; sleep 0.03; done
    character_rest "$1" "$2" "$2/start.png" "${@:3}"
}

# character_rest PROBE FOLDER SHOT [X Y W H]: with the pointer just now stopped where it leads the
# character, prints where the character comes to rest, as "x y": the middle of what changed since
# SHOT (inside the rectangle, when given) in looks at FOLDER/rest.png; fails when nothing changed.
# It rests once looks half a second apart have found it within 4 pixels of one place for 4.5 s
# (or, after 40 looks, where it is then): a character that arrives running may cling to the
# pointer, hanging still below it, and lets go after 4 s; a click aimed at it while it hangs moves
# the pointer and the character with it.
character_rest() {
    local at="" before="" still=0 since=0 now
    for _ in $(seq 40); do
        sleep 0.5
        "$1" shot "$2/rest.png"
        now=$(date +%s%N)
        at=$("$1" where "$3" "$2/rest.png" "${@:4}" | awk '$1 == "b" && NF == 3 {print $2, $3}')
        if [ -n "$at" ] && [ -n "$before" ] &&
            awk -v a="$at" -v b="$before" 'BEGIN {split(a, p); split(b, q); d = p[1] - q[1]; e = p[2] - q[2]
                exit !(d * d <= 16 && e * e <= 16)}'; then
            still=$((still + 1))
        else
            still=0 since=$now
        fi
        [ "$still" -ge 2 ] && [ $((now - since)) -ge 4500000000 ] && break
        before=$at
    done
    [ -n "$at" ] || { echo "no character found in the screenshots"; return 1; }
    echo "$at"
}

# at_rest PREFIX [X Y W H]: with $probe set, waits until the character has stopped walking: two
# looks in a row, half a second apart, find fewer than 1500 pixels of the screen changed (a caret,
# a live figure's digits, the character breathing where it stands; a walk changes several
# thousand), leaving out the rectangle when given (a window whose live figures, on a busy machine,
# change and wrap their lines every second); fails after 60 looks, saying on stderr where the last
# two looks differ. The looks go to PREFIX-rest0.png and PREFIX-rest1.png.
at_rest() {
    local still=0 changed size look
    size=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
    "$probe" shot "$1-rest0.png"
    for look in $(seq 60); do
        sleep 0.5
        "$probe" shot "$1-rest1.png"
        # shellcheck disable=SC2086
        changed=$("$probe" differ "$1-rest0.png" "$1-rest1.png" 0 0 $size)
        [ $# -lt 5 ] || changed=$((changed - $("$probe" differ "$1-rest0.png" "$1-rest1.png" "${@:2:4}")))
        if [ "$changed" -lt 1500 ]; then still=$((still + 1)); else still=0; fi
        [ "$still" -ge 2 ] && return 0
        if [ "$look" -lt 60 ]; then mv "$1-rest1.png" "$1-rest0.png"; fi
    done
    # shellcheck disable=SC2086
    echo "still moving after 60 looks: the last two looks differ in $changed pixels, within $("$probe" box "$1-rest0.png" "$1-rest1.png" 0 0 $size) (x y w h)" >&2
    return 1
}

# window_manager_up [SECONDS]: waits up to SECONDS (10 unless given) for the window manager to have
# taken the screen: the root window names its check window, which names itself. A window mapped
# before that stays unmanaged.
window_manager_up() {
    local check
    for _ in $(seq $((${1:-10} * 10))); do
        check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
        [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "$check\$" >/dev/null && return 0
        sleep 0.1
    done
    echo "no window manager took the screen"
    return 1
}

# window_place WINDOW: where WINDOW stands on the screen, as "x y"; nothing once it is gone.
window_place() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {print x, $4}'
}

# placed WINDOW [SECONDS]: waits up to SECONDS (10 unless given) for the window manager to have put
# a newly shown WINDOW in its place: framed, and standing the same in two looks a tenth of a
# second apart.
placed() {
    local now last=""
    for _ in $(seq "$(awk -v s="${2:-10}" 'BEGIN {print int(s * 10)}')"); do
        sleep 0.1
        now=$(window_place "$1")
        xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' >/dev/null && [ "$now" = "$last" ] && return 0
        last=$now
    done
    return 0
}

# move_window WINDOW X Y [SECONDS]: moves WINDOW to X,Y and waits up to SECONDS (10 unless given)
# for the window manager to have put it in its new place: it stands elsewhere than before and
# the same in two looks a tenth of a second apart.
move_window() {
    local before now last=""
    before=$(window_place "$1")
    xdotool windowmove "$1" "$2" "$3"
    for _ in $(seq $((${4:-10} * 10))); do
        sleep 0.1
        now=$(window_place "$1")
        [ "$now" != "$before" ] && [ "$now" = "$last" ] && return 0
        last=$now
    done
    return 0
}

# hover_at X Y [SECONDS]: with $probe and $home set, moves the pointer to X,Y and waits up to
# SECONDS (10 unless given) for what lies under it to take the hover: the screen around X,Y is
# drawn anew. The shots go to $home/hover0.png and $home/hover1.png.
hover_at() {
    local x=$(($1 - 30)) y=$(($2 - 4))
    [ "$x" -ge 0 ] || x=0
    [ "$y" -ge 0 ] || y=0
    "$probe" shot "$home/hover0.png"
    xdotool mousemove "$1" "$2"
    local until=$(($(date +%s%N) + $(awk -v s="${3:-10}" 'BEGIN {print int(s * 1e9)}')))
    while [ "$(date +%s%N)" -lt "$until" ]; do
        sleep 0.05
        "$probe" shot "$home/hover1.png"
        [ "$("$probe" differ "$home/hover0.png" "$home/hover1.png" "$x" "$y" 60 8)" -gt 0 ] && return 0
    done
    return 0
}

# settled_shot FILE X Y W H: with $probe set, shoots the screen to FILE once the rectangle shows
# the same in two shots a third of a second apart: a hover fading, a page still painting (10 s at
# most; the last shot stays in FILE).
settled_shot() {
    "$probe" shot "$1"
    for _ in $(seq 30); do
        sleep 0.3
        "$probe" shot "$1.next.png"
        if [ "$("$probe" differ "$1" "$1.next.png" "${@:2}")" -eq 0 ]; then
            rm -f "$1.next.png"
            return 0
        fi
        mv "$1.next.png" "$1"
    done
    return 0
}

# lead_character [X Y W H]: with $probe and $home set, calls the running program's character to
# 300,300 and leads it from there to the lower left (character_at, looking only inside the
# rectangle when given), setting bx and by to where it rests; says why and fails when no character
# is seen. Where it rests depends on where it came from: after the pointer has been elsewhere, it
# is found afresh.
lead_character() {
    local at
    xdotool mousemove 300 300
    at=$(character_at "$probe" "$home" "$@") || { echo "$at"; return 1; }
    read -r bx by <<<"$at"
}

# start_by_character SUITE [OPTIONS...]: with $program, $probe, $home and $log set, starts the program with the
# settings suite SUITE (its output in $home/out.log, its errors in $log; its PID in pid and added
# to the script's pids) and leads its character to the lower left (lead_character); says why and
# fails when no character is seen or the program ended.
start_by_character() {
    xdotool mousemove 300 300
    start_suite "$@"
    lead_character || return 1
    kill -0 "$pid" 2>/dev/null || { echo "the program ended on its own"; return 1; }
}

# menus_shown LOG: how many menus the test run logged in LOG so far.
menus_shown() { grep -c '^QA menu shown' "$1" || true; }

# menu_row LOG TITLE [AFTER]: waits up to 10 s for a row titled TITLE in a menu the test run logged
# in LOG after its first AFTER menus (0 unless given) and prints the middle of the last such row,
# as "x y".
menu_row() {
    local at=""
    for _ in $(seq 100); do
        at=$(awk -v want="$2" -v after="${3:-0}" '
            $2 == "menu" && $3 == "shown" { menus++ }
            $2 == "menu" && $3 == "row" && menus > after {
                title = $0
                sub(/^QA menu row [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", title)
                if (title == want) found = int($4 + $6 / 2) " " int($5 + $7 / 2)
            }
            END { if (found != "") print found }' "$1")
        [ -n "$at" ] && break
        sleep 0.1
    done
    [ -n "$at" ] || { echo "no menu row \"$2\" in $1"; return 1; }
    echo "$at"
}

# menu_pick LOG X Y TITLE...: right-clicks X,Y and goes through the menu the test run logs in LOG
# next: the pointer rests on each TITLE in turn (opening its submenu) and clicks the last; says
# why and fails when no menu opens or a row does not show.
menu_pick() {
    local log=$1 x=$2 y=$3 shown at title
    shift 3
    shown=$(menus_shown "$log")
    xdotool mousemove "$x" "$y" click 3
    for title in "$@"; do
        at=$(menu_row "$log" "$title" "$shown") || {
            if [ "$(menus_shown "$log")" -eq "$shown" ]; then
                echo "the right-click at $x,$y opened no menu (under the pointer: $(xdotool getmouselocation))"
            else
                echo "$at"
            fi
            return 1
        }
        # shellcheck disable=SC2086
        xdotool mousemove $at
    done
    xdotool click 1
}

# open_dashboard LOG X Y [PAGE...]: opens the dashboard from the menu of the character at X,Y
# ("설정 열기") and presses each PAGE's button in turn; says why and fails when a step does not show.
open_dashboard() {
    local log=$1 x=$2 y=$3 page
    shift 3
    menu_pick "$log" "$x" "$y" "설정 열기" || return 1
    for page in "$@"; do
        click_dash_button "$log" "$page" || { echo "the dashboard shows no \"$page\""; return 1; }
    done
}

# framed_windows: the windows the window manager frames, by their decimal ids: not the character's
# own windows, nor a menu, which carry the program's name too.
framed_windows() { xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | while read -r id; do echo $((id)); done; }

# framed_window TITLE: waits up to 10 s for a shown window whose title matches TITLE (a regular
# expression) that the window manager frames, and prints it; fails when none shows.
framed_window() {
    local window
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -Fxf <(framed_windows) | sed -n 1p || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}

# front_window PID: waits up to 10 s for one of the windows of the program PID to be the active
# one, and prints it; says why and fails when none comes to the front (the window manager makes a
# window active a moment after it maps it).
front_window() {
    local front
    for _ in $(seq 100); do
        front=$(xdotool getactivewindow 2>/dev/null) &&
            xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -x "$front" >/dev/null && { echo "$front"; return 0; }
        sleep 0.1
    done
    echo "no window of the program came to the front"
    return 1
}

# start_tray FOLDER: a system tray (trayer) along the top edge, its log in FOLDER and its PID added
# to the script's pids; once the tray is up, sets tray_panel (the window docked items go into).
start_tray() {
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true >"$1/trayer.log" 2>&1 &
    pids+=($!)
    tray_panel=""
    for _ in $(seq 100); do
        tray_panel=$(xwininfo -root -tree | awk '/\("panel" "trayer"\)/ && !found {print $1; found = 1}')
        [ -n "$tray_panel" ] && break
        sleep 0.1
    done
    [ -n "$tray_panel" ] || { xwininfo -root -tree; echo "the tray has no panel"; return 1; }
    # The tray takes the screen's tray selection after its panel shows; a program started before
    # that finds no tray.
    for _ in $(seq 100); do tray_owned && return 0; sleep 0.1; done
    echo "the tray did not take the screen's tray selection"
    return 1
}

# tray_owned: whether a system tray holds the tray selection of the display's first screen.
tray_owned() {
    python3 - <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
sys.exit(0 if display and x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", False)) else 1)
PY
}

# docked: the program's items docked in the tray's panel, one window a line.
docked() { xwininfo -tree -id "$tray_panel" | awk '/^ +0x/ && /"Kettlemoor"/ {print $1}'; }

# docked_icon PID: waits up to 20 s for the program PID's first item in the tray and prints it;
# fails, saying why, when the program ends first or nothing docks.
docked_icon() {
    local icon
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || { echo "the program ended on its own" >&2; return 1; }
        icon=$(docked | sed -n 1p)
        [ -n "$icon" ] && { echo "$icon"; return 0; }
        sleep 0.1
    done
    echo "nothing of ours is docked in the tray" >&2
    return 1
}

# page_button_box KIND LOG LABEL [VALUE]: the last button (or switch, with its VALUE 0 or 1) of that
# label on the page of KIND ("dash", "drift card") the test run last logged in LOG, as "x y w h" in
# screen pixels; nothing if none.
page_button_box() {
    awk -v kind="QA $1 " -v want="$3" -v value="${4:-}" '
        $0 == kind "page" { found = "" }
        index($0, kind "button ") == 1 {
            rest = substr($0, length(kind "button ") + 1)
            split(rest, f, " ")
            label = rest
            sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", label)
            if (label == want && (value == "" || f[5] == value)) found = f[1] " " f[2] " " f[3] " " f[4]
        }
        END { if (found != "") print found }' "$2"
}

# page_texts KIND LOG TEXT: every text reading TEXT on the page of KIND the test run last logged in
# LOG, as "x y w h" in screen pixels, one a line; nothing if none.
page_texts() {
    awk -v kind="QA $1 " -v want="$3" '
        $0 == kind "page" { n = 0 }
        index($0, kind "text ") == 1 {
            rest = substr($0, length(kind "text ") + 1)
            split(rest, f, " ")
            label = rest
            sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", label)
            if (label == want) found[++n] = f[1] " " f[2] " " f[3] " " f[4]
        }
        END { for (i = 1; i <= n; i++) print found[i] }' "$2"
}

# wait_page_text KIND LOG TEXT [SECONDS]: waits up to SECONDS (10 unless given) for that text on
# the page and prints where it is (page_texts).
wait_page_text() {
    local at=""
    for _ in $(seq $((${4:-10} * 10))); do at=$(page_texts "$1" "$2" "$3") && [ -n "$at" ] && break; sleep 0.1; done
    [ -n "$at" ] || return 1
    echo "$at"
}

# page_button KIND LOG LABEL [VALUE]: the middle of that button, as "x y"; nothing if none.
page_button() {
    page_button_box "$@" | awk '{print int($1 + $3 / 2), int($2 + $4 / 2)}'
}

# dash_button LOG LABEL [VALUE]: page_button on the dashboard.
dash_button() { page_button dash "$@"; }

# wait_page_button KIND LOG LABEL [VALUE]: waits up to 10 s for that button and prints where it is.
wait_page_button() {
    local at=""
    for _ in $(seq 100); do at=$(page_button "$@") && [ -n "$at" ] && break; sleep 0.1; done
    [ -n "$at" ] || return 1
    echo "$at"
}

# wait_dash_button LOG LABEL [VALUE]: wait_page_button on the dashboard.
wait_dash_button() { wait_page_button dash "$@"; }

# settled_page_button KIND LOG LABEL [VALUE]: wait_page_button, once the button has stayed where
# the page last logged it for half a second. A window just opened is laid out before the window
# manager has mapped it and put it in its place (the page is logged again there): a click on the
# first place can come before the window is on screen at all, and land on whatever lies below.
settled_page_button() {
    local at before=""
    for _ in $(seq 20); do
        at=$(wait_page_button "$@") || return 1
        [ "$at" = "$before" ] && break
        before=$at
        sleep 0.5
    done
    echo "$at"
}

# settled_dash_button LOG LABEL [VALUE]: settled_page_button on the dashboard.
settled_dash_button() { settled_page_button dash "$@"; }

# click_dash_button LOG LABEL [VALUE]: clicks the middle of the button once it has settled there.
# The cursor friend crossing the window steps aside from the pointer only once it has seen it, so
# the pointer goes first; a click that still meets the friend (its panel logs "QA hot down" in
# LOG) is made again.
click_dash_button() {
    local log=$1 at
    at=$(settled_dash_button "$@") || return 1
    # shellcheck disable=SC2086
    xdotool mousemove $at
    click_past_friend "$log" 3 0.3 0.3 || { echo "every click on \"$2\" reached the cursor friend"; return 1; }
}

# bring_dash_button LOG LABEL: scrolls the dashboard's page until the button of that label stands
# inside the window ($X $Y $WIDTH $HEIGHT, from xdotool getwindowgeometry --shell) and prints its
# box, as "x y w h"; says why and fails when the page shows no such button or the wheel cannot
# bring it in. The wheel turns 40 points a notch over the page's bare left margin. A loaded
# machine may take its time over the notches, and take some only after a pause: the button is
# looked for again once it stands where every notch sent puts it (or, after 10 s, where the
# page's end stopped it) and the page has stood still.
bring_dash_button() {
    local log=$1 button=$2 px py pw ph notches wheel moved
    for _ in $(seq 40); do
        settled_dash_button "$log" "$button" >/dev/null || { echo "the page shows no \"$button\""; return 1; }
        read -r px py pw ph < <(page_button_box dash "$log" "$button")
        if [ "$py" -ge $((Y + 40)) ] && [ $((py + ph)) -le $((Y + HEIGHT - 40)) ]; then
            echo "$px $py $pw $ph"
            return 0
        fi
        notches=$(((py + ph / 2 - Y - HEIGHT / 2) / 40))
        if [ "$notches" -gt 0 ]; then wheel=5; else wheel=4 notches=$((-notches)); fi
        [ "$notches" -ge 1 ] || notches=1
        [ "$notches" -le 10 ] || notches=10
        xdotool mousemove $((X + 4)) $((Y + HEIGHT / 2)) click --repeat "$notches" --delay 30 "$wheel"
        moved=$((notches * 40))
        [ "$wheel" = 5 ] || moved=$((-moved))
        for _ in $(seq 100); do
            [ "$(page_button_box dash "$log" "$button" | awk '{print $2}')" = $((py - moved)) ] && break
            sleep 0.1
        done
    done
    echo "the wheel did not bring \"$button\" into the window (at $px,$py; the window at $Y..$((Y + HEIGHT)))"
    return 1
}

# click_field LOG X Y: clicks a field of one of the program's windows at X,Y; fails when the
# cursor friend keeps taking the click. Inside the program's own windows the friend waits outside
# the edge nearest the pointer, but on its way there it crosses the window, and a click that meets
# it on the way reaches the friend (its panel logs "QA hot down" in LOG) and not the field. So the
# pointer goes there first, the click comes once the friend has had time to get out of the way,
# and it is made again when the friend took it.
click_field() {
    xdotool mousemove "$2" "$3"
    click_past_friend "$1" 5 2 1 || { echo "every click at $2,$3 reached the cursor friend"; return 1; }
}

# click_past_friend LOG TRIES BEFORE AFTER: clicks where the pointer stands, BEFORE seconds after
# it came there, until a click has not reached the cursor friend AFTER seconds later (its panel
# logs "QA hot down" in LOG for each click it takes); fails when all TRIES clicks reached it.
click_past_friend() {
    local log=$1 before
    for _ in $(seq "$2"); do
        sleep "$3"
        before=$(grep -c '^QA hot down' "$log" || true)
        xdotool click 1
        sleep "$4"
        [ "$(grep -c '^QA hot down' "$log" || true)" = "$before" ] && return 0
    done
    return 1
}
