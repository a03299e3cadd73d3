# Sourced by wait-for.sh: the set-up most walks share, and the steps they take alike.

# walk_home PROGRAM [PROBE] [...]: the start of a walk, given the script's arguments: $program and
# $probe, a home of the program's own ($home, own_home), Korean as the language and $log for the
# program's errors. At exit every process in pids, and the program started as $pid, is stopped
# and waited for before the home goes.
walk_home() {
    program=$1
    probe=${2:-}
    own_home
    pids=()
    trap 'for p in ${pids[@]+"${pids[@]}"} ${pid:+"$pid"}; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; remove_tree "$home"' EXIT
    export LANGUAGE=ko LANG=C.UTF-8
    log="$home/err.log"
}

# two_hosts_walk ARGUMENTS...: the start of a walk of two copies on two machines of one network,
# given the script's arguments: the script runs again inside tools/zeroconf-hosts.sh, and there
# has $here (its folder), $root (the project's), $program and $probe (its first two arguments; no
# probe when it is given one only); a third argument is the script's $4 there.
# Without the two hosts (they need root and ip netns) the walk is skipped (exit 77).
two_hosts_walk() {
    here=$(cd "$(dirname "$0")" && pwd)
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    if [ "${1:-}" != --inside ]; then exec "$root/tools/zeroconf-hosts.sh" "$0" --inside "$@"; fi
    program=$2 probe=${3:-}
    if [ -z "${BW_HOST_A_NETNS:-}" ]; then echo "skipped: two network namespaces need root and ip netns"; exit 77; fi
}

# fail MESSAGE: says MESSAGE and the last lines of $log, without the lines the pages and the tray
# log of their layout and pictures (many, and seldom what went wrong), and ends the walk.
fail() {
    echo "$1"
    grep -v '^QA \(dash \(button\|text\)\|tray picture\)' "$log" 2>/dev/null | tail -n 40
    exit 1
}

# start_suite SUITE [OPTIONS...]: starts $program with the settings suite SUITE, its output in
# $home/out.log and its errors in $log, as $pid, which is added to the script's pids.
start_suite() {
    "$program" --qa-defaults "$1" "${@:2}" >"$home/out.log" 2>"$log" &
    pid=$!
    pids+=("$pid")
}

# quit_by_ctrl_q: presses Ctrl+Q and waits up to 10 s for the program started as $pid to end;
# fails, $pid kept, while it still runs. Once it has ended, the walk fails ("Ctrl+Q did not end
# the program in order") unless it ended in order (ended_well).
quit_by_ctrl_q() {
    local status=""
    xdotool key ctrl+q
    for _ in $(seq 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            break
        fi
        sleep 0.1
    done
    [ -n "$status" ] || return 1
    pid=""
    ended_well "$status" "$log" "after Ctrl+Q" || fail "Ctrl+Q did not end the program in order"
}

# press_dash_button LABEL: with the dashboard open, scrolls its page until the button of that label
# shows (bring_dash_button) and clicks its middle; says why and fails when there is no dashboard
# or no such button.
press_dash_button() {
    local window box px py pw ph X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN WINDOW
    window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null | sed -n 1p || true)
    [ -n "$window" ] || { echo "no dashboard window"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    box=$(bring_dash_button "$log" "$1") || { echo "$box"; return 1; }
    read -r px py pw ph <<<"$box"
    xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
}

# bubble_line TEXT: waits up to 10 s for a bubble of the program's that says a line holding TEXT
# and prints the log's line of the last one ("QA bubble shown WxH+X+Y LINE").
bubble_line() {
    local line=""
    for _ in $(seq 100); do
        line=$(grep '^QA bubble shown' "$log" | grep -F "$1" | tail -n 1 || true)
        [ -n "$line" ] && break
        sleep 0.1
    done
    [ -n "$line" ] || return 1
    echo "$line"
}

# bubble_window TEXT [SECONDS]: the window of the last bubble that said a line holding TEXT
# (bubble_line), found among the shown windows of the program started as $pid by the size the log
# gives, once it has stood still at its place for SECONDS (half a second unless given; 20 s at
# most), as "id x y w h". A bubble follows its character, which may still be on its way.
bubble_window() {
    local line w h at before="" still=0 id X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN WINDOW
    line=$(bubble_line "$1") || return 1
    IFS='x+' read -r w h _ _ <<<"$(awk '{print $4}' <<<"$line")"
    for _ in $(seq 40); do
        at=$(for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] && echo "$id $X $Y $WIDTH $HEIGHT"
        done | sed -n 1p)
        if [ -n "$at" ] && [ "$at" = "$before" ]; then still=$((still + 1)); else still=0; fi
        [ "$still" -ge "$(awk -v s="${2:-0.5}" 'BEGIN {print int(s * 2)}')" ] && { echo "$at"; return 0; }
        before=$at
        sleep 0.5
    done
    return 1
}

# click_bubble TEXT [SECONDS]: clicks the middle of the bubble that says TEXT once it stands still
# (bubble_window); fails when none comes to stand still.
click_bubble() {
    local at x y w h
    at=$(bubble_window "$@") || return 1
    read -r _ x y w h <<<"$at"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# start_sound_server: a private PulseAudio server whose one sink goes nowhere, its socket and log in
# $home and its PID in daemon, and PULSE_SERVER set for the program; fails when it does not answer
# within 10 s. Without PulseAudio on this machine the walk is skipped (exit 77).
start_sound_server() {
    command -v pulseaudio >/dev/null && command -v pactl >/dev/null || { echo "skipped: needs pulseaudio"; exit 77; }
    mkdir -m 700 "$home/pulse"
    XDG_RUNTIME_DIR="$home/pulse" HOME="$home/pulse" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$home/pulse/native" \
        --load="module-null-sink sink_name=nowhere" --log-target=file:"$home/pulse.log" &
    daemon=$!
    export PULSE_SERVER="unix:$home/pulse/native"
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null 2>&1
}

# shown_windows: the shown windows of the program started as $pid, one id a line, sorted.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }

# open_breath: opens the breathing break from the menu of the character at $bx,$by (데스크톱 친구 ▸
# 숨 고르기 (30초)) and prints the panel's window, once it shows (10 s at most); says why and fails
# when the menu or the panel does not show.
open_breath() {
    local before why
    before=$(shown_windows)
    why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "숨 고르기 (30초)") || { echo "$why"; return 1; }
    said_within 10 breath_panel "$before" || { echo "\"숨 고르기 (30초)\" opened no panel"; return 1; }
}

# breath_panel BEFORE: the breathing break's panel among the windows shown since BEFORE (what
# shown_windows printed then), if it shows: it stands in the middle of the screen and is over 100
# pixels wide, unlike a bubble or the menu that closes.
breath_panel() {
    local screen_width w middle X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN WINDOW
    screen_width=$(xwininfo -root | awk '/^ *Width:/ {print $2}')
    comm -13 <(echo "$1") <(shown_windows) | while read -r w; do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        middle=$((X + WIDTH / 2 - screen_width / 2))
        if [ "${middle#-}" -le 2 ] && [ "$WIDTH" -gt 100 ]; then echo "$w"; fi
    done | sed -n 1p
}

# shown_since BEFORE: waits up to 10 s for a shown window of the program started as $pid that
# BEFORE (what shown_windows printed earlier) does not hold, and prints it; fails when none shows.
shown_since() {
    local window=""
    for _ in $(seq 100); do
        window=$(comm -13 <(echo "$1") <(shown_windows) | sed -n 1p)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}

# said_within SECONDS COMMAND...: waits up to SECONDS for COMMAND to print something, and prints
# what it printed last; fails when it printed nothing by then.
said_within() {
    local said=""
    for _ in $(seq $(($1 * 10))); do said=$("${@:2}") && [ -n "$said" ] && break; sleep 0.1; done
    [ -n "$said" ] || return 1
    echo "$said"
}

# hand_over SUITE FILE: a later start of $program in the suite SUITE, handing FILE to the copy that
# runs, as a file manager does; says why, with what it wrote to stderr, and fails unless it ends
# with status 0 (within 60 s) once the running copy has the file.
hand_over() {
    local status=0
    timeout 60 "$program" --qa-defaults "$1" "$2" >"$home/second.out" 2>"$home/second.err" || status=$?
    [ "$status" -eq 0 ] && return 0
    cat "$home/second.err"
    echo "the later start ended with $status, not 0"
    return 1
}

# first_line_while_running PATTERN: waits up to 60 s for a line of $log matching PATTERN and prints
# the first; fails, saying "the program ended while it read the file", when the program started
# as $pid ends first, and saying nothing when no line comes.
first_line_while_running() {
    local line=""
    for _ in $(seq 600); do
        line=$(grep -m1 "$1" "$log" || true)
        [ -n "$line" ] && { echo "$line"; return 0; }
        kill -0 "$pid" 2>/dev/null || { echo "the program ended while it read the file"; return 1; }
        sleep 0.1
    done
    return 1
}

# dialog_box: waits up to 10 s for a box of the program started as $pid (a dialog window of its
# own, named 브램블윅) and prints the last one found; fails when none shows.
dialog_box() {
    local box="" window
    for _ in $(seq 100); do
        for window in $(xdotool search --onlyvisible --pid "$pid" --name '^브램블윅$' 2>/dev/null || true); do
            xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep _NET_WM_WINDOW_TYPE_DIALOG >/dev/null && box=$window
        done
        [ -n "$box" ] && { echo "$box"; return 0; }
        sleep 0.1
    done
    return 1
}

# answer_box BOX: presses Return in BOX, its default button, and waits up to 10 s for it to go.
answer_box() {
    xdotool windowactivate --sync "$1" key Return
    for _ in $(seq 100); do xdotool search --onlyvisible --pid "$pid" --name '^브램블윅$' 2>/dev/null | grep -x "$1" >/dev/null || break; sleep 0.1; done
}
