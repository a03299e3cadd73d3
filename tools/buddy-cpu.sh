#!/usr/bin/env bash
# The cursor buddy's whole cost on the desktop: starts Kettlemoor on a private desktop
# (tools/e2e-harness.sh: Xvfb, openbox, picom with the xrender backend) with the buddy switched on,
# then reads from /proc/<pid>/stat the CPU time of the program, and of the X server and the
# compositor together, over 30 s with the pointer still and over 30 s with xdotool moving it 30
# times a second; prints them as percentages of one core, with the program's resident memory.
# Budgets of the program's own share: 0.5 % still, 3 % following the pointer.
# With --peer, oneko (a small X11 cat that chases the pointer) is measured the same way in the same
# run, and the ratio of the two totals (own + X server + compositor) is printed; a last row, none,
# is the desktop alone with the pointer moving the same way.
# With --guard it measures the still buddy alone and then, in a second run, with the distraction
# guard and the day record sampling every 10 s beside it, over 60 s each, and prints what the
# sampling adds, in percent of one core (budget 0.3 %) and as a ratio to the buddy alone.
# With --scenes it measures each desktop scene alone (the hanging friends in the default light
# wind and, as calm, with the wind stored calm so that nothing on them moves; the meadow, the
# weather window, two clones), then all of them with the buddy, each over 30 s with the pointer
# parked in a corner, and prints own + X server + compositor in percent of one core (budget 0.3 %
# a scene, 1 % all together) and the resident memory (budget 150 MB all together).
# With --memory it reads the resident memory every second from the program's first window on, for
# 60 s, as a fresh user starts it (nothing stored) and as a typical user does (what that start
# stored: the character chosen, the buddy on; a system tray on the desktop), and prints each
# second and the peak (budget 45 MB at every moment); 10 s after the first window of the fresh
# start it breaks the resident memory down: anonymous memory, the heap, thread stacks and, mapping
# by mapping, the files whose pages are resident (libraries, fonts, ICU data), largest first, from
# /proc/<pid>/smaps; at the end of the typical start, the resident memory once more after the
# buddy has followed the pointer for 10 s.
# With --against OLD it measures OLD (another build) and the program in turn, three times each,
# each start from the same stored settings: still for 20 s without a system tray (the bubble that
# says the menu is on the character stands over it), still for 20 s with one (trayer; the tray
# picture carries the CPU badge), following the pointer for 20 s, and still for 20 s with a focus session running
# (started as a user starts one: the character's right-click, 데스크톱 친구, 집중 시작; the run is a
# test run so that its menus are logged, and the screen probe of the end-to-end tests finds the
# character; budget 0.3 %), and prints both means and their ratios: on a shared machine the shares
# move with the load, so only builds measured in turn compare.
# With --scenes --against OLD it measures each scene of --scenes in OLD and in the program in turn,
# in BUDDY_ROUNDS rounds, and prints both means and their ratios the same way.
# BUDDY_ROUNDS sets how many rounds --against runs (3).
# It is a benchmark, not a test: CI does not run it. The figures are noisy on a busy machine;
# compare the ratio of one run.
# Usage: tools/buddy-cpu.sh [--peer | --guard | --scenes [--against OLD] | --memory | --against OLD] [path/to/Kettlemoor]   (default: the first Kettlemoor under build/)
set -euo pipefail
# The figures are read back and compared by awk: a decimal comma would turn them into other numbers.
export LC_ALL=C

if [ "${1:-}" != "--inside" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    exec "$here/e2e-harness.sh" "$here/buddy-cpu.sh" --inside "$@"
fi
shift
here=$(cd "$(dirname "$0")" && pwd)
peer=false guard=false scenes=false memory=false against=""
case "${1:-}" in
    --against) against=${2:?--against needs the other build}; shift 2 ;;
    --memory) memory=true; shift ;;
    --peer) peer=true; shift ;;
    --guard) guard=true; shift ;;
    --scenes)
        scenes=true
        shift
        [ "${1:-}" != --against ] || { against=${2:?--against needs the other build}; shift 2; }
        ;;
esac
program=${1:-}
if [ -z "$program" ]; then
    program=$(find build -type f -name Kettlemoor -perm -u+x 2>/dev/null | sed -n 1p)
fi
[ -x "$program" ] || { echo "no Kettlemoor program found; pass its path" >&2; exit 2; }
export PATH="$PATH:/usr/games"  # where Debian puts oneko
if $peer && ! command -v oneko >/dev/null; then
    echo "oneko is not installed (tools/install-deps.sh installs it)" >&2
    exit 2
fi

home=$(mktemp -d)
pid="" tray=""
stop() {  # asks the process to end, and ends it after 5 s if it has not
    if [ -n "$pid" ]; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    pid=""
}
cleanup() {
    stop
    [ -z "$tray" ] || tray_down
    rm -rf "$home"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
# Stores the settings the buddy runs with: the buddy on, and each switch named on; name=false
# stores it off, and name=JSON stores that JSON as the key's data (the scenes keep their choices so).
store() {
    rm -rf "$home/config" "$home/data"
    mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
    python3 - "$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist" "$@" <<'PY'
import plistlib, sys
# What a first start stores (a large buddy that grows with the pointer's speed), marked done so
# that the first start does not switch the buddy back on.
settings = {"nubbin.firstRun": True, "cursorBuddy": True, "cursorBuddySize": "large", "cursorBuddyBoost": "big"}
for key in sys.argv[2:]:
    name, _, value = key.partition("=")
    settings[name] = True if not value else False if value == "false" else value.encode()
with open(sys.argv[1], "wb") as f:
    plistlib.dump(settings, f, fmt=plistlib.FMT_BINARY)
PY
}

# A system tray along the top edge, as a desktop panel holds one.
tray_up() {
    command -v trayer >/dev/null || { echo "trayer is not installed (tools/install-deps.sh installs it)" >&2; exit 2; }
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
    tray=$!
    for _ in $(seq 50); do xwininfo -root -tree | grep '("panel" "trayer")' >/dev/null && break; sleep 0.1; done
    sleep 1  # the tray takes its selection after its panel shows
}
tray_down() { kill "$tray" 2>/dev/null || true; wait "$tray" 2>/dev/null || true; tray=""; }

ticks=$(getconf CLK_TCK)
# utime + stime of the processes, in clock ticks (fields 14 and 15; the name may hold spaces).
cpu() {
    local p total=0
    for p in "$@"; do total=$((total + $(sed 's/^.*) //' "/proc/$p/stat" | awk '{print $12 + $13}'))); done
    echo "$total"
}
percent() { awk -v d="$1" -v hz="$ticks" -v s="$2" 'BEGIN {printf "%.2f", 100 * d / hz / s}'; }
wander() {  # moves the pointer around a circle for the given seconds, 30 times a second
    local until=$((SECONDS + $1)) i=0
    while [ $SECONDS -lt $until ]; do
        xdotool mousemove $((600 + 250 * (i % 40 < 20 ? i % 20 : 20 - i % 20) / 20)) $((400 + 150 * ((i / 7) % 2)))
        i=$((i + 1))
        sleep 0.033
    done
}
# The shares of the process and of the X server with the compositor over the given seconds, while
# the rest of the arguments (if any) keep the pointer busy: "own desktop".
shares() {
    local seconds=$1 own desk
    shift
    own=$(cpu "$pid")
    desk=$(cpu "$E2E_XSERVER_PID" "$E2E_COMPOSITOR_PID")
    if [ $# -gt 0 ]; then "$@" "$seconds"; else sleep "$seconds"; fi
    echo "$(percent $(($(cpu "$pid") - own)) "$seconds") $(percent $(($(cpu "$E2E_XSERVER_PID" "$E2E_COMPOSITOR_PID") - desk)) "$seconds")"
}
# Starts the build as a test run with the settings store() made, leads its character to the lower
# left and starts a focus session from its menu; the pointer stays where the menu was, and the
# character comes to rest beside it. The process is $pid.
focus_launch() {
    local name=$1 suite=buddy.focus
    program=$2 probe=$screen_probe log="$home/$name.log"
    mkdir -p "$XDG_DATA_HOME/Kettlemoor-suites/$suite"
    cp "$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist" "$XDG_DATA_HOME/Kettlemoor-suites/$suite/$suite.plist"
    LANGUAGE=ko LANG=C.UTF-8 start_by_character "$suite" || { tail -n 20 "$log"; echo "$name: no character" >&2; exit 1; }
    why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "집중 시작") || { echo "$name: $why" >&2; exit 1; }
    sleep 5  # the bubble comes up and the character walks to the pointer
    xdotool search --onlyvisible --pid "$pid" >/dev/null || { echo "$name: nothing on screen" >&2; exit 1; }
}
# Starts the command and lets it settle; the process is $pid.
launch() {
    local name=$1
    shift
    xdotool mousemove 400 300
    "$@" >"$home/$name.log" 2>&1 &
    pid=$!
    sleep 5  # start-up and the first frames
    kill -0 "$pid" 2>/dev/null || { cat "$home/$name.log"; echo "$name ended on its own" >&2; exit 1; }
}
# Measures the command still and following, and prints one row:
# name, own still, desktop still, own following, desktop following, resident kB.
measure() {
    local name=$1 still moving
    launch "$@"
    still=$(shares 30)
    moving=$(shares 30 wander)
    echo "$name $still $moving $(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
    stop
}

# Reads rows of "build setup own desktop" (build old or new) and prints, for each setup, the means
# of both builds and the ratios new / old of the own share and of the total, in the order measured.
compare() {
    awk '{k = $2; own[$1, k] += $3; desk[$1, k] += $4; n[$1, k]++; if (!(k in seen)) { seen[k] = 1; order[++count] = k }}
        END {
            for (i = 1; i <= count; i++) {
                k = order[i]
                printf "%-14s old: own %.2f %%, X + compositor %.2f %%; new: own %.2f %%, X + compositor %.2f %% (means of %d)\n",
                    k, own["old", k] / n["old", k], desk["old", k] / n["old", k], own["new", k] / n["new", k],
                    desk["new", k] / n["new", k], n["new", k]
                ownRatio = 0
                if (own["old", k] > 0) ownRatio = own["new", k] / own["old", k]
                totalRatio = 0
                if (own["old", k] + desk["old", k] > 0) totalRatio = (own["new", k] + desk["new", k]) / (own["old", k] + desk["old", k])
                printf "%-14s new / old: own %.2f, own + X server + compositor %.2f\n", k, ownRatio, totalRatio
            }
        }'
}

if $memory; then
    # The resident MB of the process, and a breakdown of them.
    resident() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
    breakdown() {
        echo "resident $(resident) MB, threads $(awk '/Threads/ {print $2}' "/proc/$pid/status")"
        awk '/^(Rss|Pss|Anonymous|Shared_Clean|Private_Clean|Private_Dirty):/ {printf "  %-15s %8.1f MB\n", $1, $2 / 1024}' "/proc/$pid/smaps_rollup"
        # Resident kB by what a mapping holds: its file, [heap], [stack], or anonymous (thread
        # stacks, allocator arenas, images).
        awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "(anonymous)" }
             /^Rss:/ { rss[name] += $2; total += $2 }
             END { for (n in rss) if (rss[n] >= 256) printf "%8.1f MB  %s\n", rss[n] / 1024, n }' "/proc/$pid/smaps" | sort -rn | sed -n 1,40p
        echo "mapped files: $(awk '/^[0-9a-f]+-[0-9a-f]+ / && NF >= 6 && $6 ~ /^\// {print $6}' "/proc/$pid/smaps" | sort -u | wc -l)"
    }
    # Starts the program, waits for its first window on screen and reads the resident memory each
    # second for 60 s from then on, breaking it down 10 s in when asked to (the first argument).
    trace() {
        local name=$1 detail=$2 first=$SECONDS series=() peak=0 at=0 mb
        xdotool mousemove 400 300
        "$program" >"$home/$name.log" 2>&1 &
        pid=$!
        until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
            kill -0 "$pid" 2>/dev/null || { cat "$home/$name.log"; echo "$name: the program ended on its own" >&2; exit 1; }
            [ $((SECONDS - first)) -lt 30 ] || { echo "$name: no window in 30 s" >&2; exit 1; }
            sleep 0.1
        done
        echo "$name: first window $((SECONDS - first)) s after start"
        for second in $(seq 0 60); do
            mb=$(resident)
            series+=("$mb")
            if awk -v a="$mb" -v b="$peak" 'BEGIN {exit !(a > b)}'; then peak=$mb at=$second; fi
            [ "$second" = 10 ] && $detail && breakdown
            [ "$second" = 60 ] || sleep 1
        done
        echo "$name: resident MB each second from the first window on: ${series[*]}"
        echo "$name: peak $peak MB, $at s after the first window (budget 45 MB)"
    }
    rm -rf "$home/config" "$home/data"
    trace fresh true
    stop  # what the first start chose is stored as it ends
    tray_up
    trace typical false
    wander 10
    echo "typical: resident after following the pointer for 10 s: $(resident) MB"
    stop
    tray_down
    exit 0
fi

if [ -n "$against" ] && ! $scenes; then
    [ -x "$against" ] || { echo "no program at $against" >&2; exit 2; }
    command -v trayer >/dev/null || { echo "trayer is not installed (tools/install-deps.sh installs it)" >&2; exit 2; }
    screen_probe=$(find "$(dirname "$program")" "$(dirname "$program")/.." build -maxdepth 3 -type f -name ScreenProbe \
        -perm -u+x 2>/dev/null | sed -n 1p)
    [ -n "$screen_probe" ] || { echo "no ScreenProbe found beside the program or under build/" >&2; exit 2; }
    . "$here/../Tests/e2e/wait-for.sh"
    pids=()
    newer=$program results=()
    for round in $(seq "${BUDDY_ROUNDS:-3}"); do
        for build in old new; do
            binary=$newer
            [ "$build" = old ] && binary=$against
            # Still without a tray, still with one (its picture carrying the CPU badge, on unless
            # switched off), following the pointer, and still beside a focus session.
            for setup in still-no-tray still-tray following focus; do
                # Each start begins from the same settings: what one start stores (the tray hint
                # told, say) would spare the next its bubble.
                store
                [ "$setup" = still-tray ] && tray_up
                if [ "$setup" = focus ]; then focus_launch "$build" "$binary"; else launch "$build" "$binary"; fi
                if [ "$setup" = following ]; then read -r own desk <<<"$(shares 20 wander)"; else read -r own desk <<<"$(shares 20)"; fi
                results+=("$build $setup $own $desk")
                echo "round $round, ${results[-1]}"
                stop
                [ -n "$tray" ] && tray_down
            done
        done
    done
    printf '%s\n' "${results[@]}" | compare
    exit 0
fi

if $guard; then
    # Still, but well inside the guard's idle limit of 120 s, so that every tick takes a look.
    store
    alone=$(launch Kettlemoor "$program"; shares 60 | cut -d' ' -f1; stop)
    store drift.on day.on
    beside=$(launch Kettlemoor "$program"; shares 60 | cut -d' ' -f1; stop)
    echo "still buddy: ${alone} % alone, ${beside} % with the guard and the day record sampling"
    awk -v a="$alone" -v b="$beside" 'BEGIN {
        printf "the sampling adds %.2f %% of one core (budget 0.3 %%), %.2f times the buddy alone\n", b - a, (a > 0 ? b / a : 0)
    }'
    exit 0
fi

if $scenes; then
    hanging='hangingFriends={"on":true}' calm='hangingFriends={"on":true,"wind":"calm"}'
    meadow='meadowFriends={"on":true}' weather=weatherWindow
    clones='desktopClones={"on":true,"clones":[{"id":"5B1B8D7C-0D7E-4C55-9C8E-1A2B3C4D5E60","x":0.3,"y":0},{"id":"5B1B8D7C-0D7E-4C55-9C8E-1A2B3C4D5E61","x":0.7,"y":0}]}'
    # Still and away: the pointer waits in the top left corner, away from every scene.
    away() { xdotool mousemove 0 0; sleep "$1"; }
    scene() {  # name, then the settings to store; prints name, own, desktop, total, resident kB
        local name=$1 own desk
        shift
        store "$@"
        launch "$name" "$program"
        read -r own desk <<<"$(shares 30 away)"
        echo "$name $own $desk $(awk -v a="$own" -v b="$desk" 'BEGIN {printf "%.2f", a + b}') $(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
        stop
    }
    if [ -n "$against" ]; then
        [ -x "$against" ] || { echo "no program at $against" >&2; exit 2; }
        newer=$program results=()
        for round in $(seq "${BUDDY_ROUNDS:-3}"); do
            for one in buddy hanging calm meadow weather clones all; do
                for build in old new; do
                    program=$newer
                    [ "$build" = old ] && program=$against
                    case $one in
                        buddy) row=$(scene buddy) ;;
                        all) row=$(scene all "$hanging" "$meadow" "$weather" "$clones") ;;
                        *) row=$(scene "$one" cursorBuddy=false "${!one}") ;;
                    esac
                    read -r name own desk _ <<<"$row"
                    results+=("$build $name $own $desk")
                    echo "round $round, ${results[-1]}"
                done
            done
        done
        printf '%s\n' "${results[@]}" | compare
        exit 0
    fi
    rows=("$(scene buddy)")
    # The buddy off: each scene alone.
    for one in hanging calm meadow weather clones; do rows+=("$(scene "$one" cursorBuddy=false "${!one}")"); done
    rows+=("$(scene all "$hanging" "$meadow" "$weather" "$clones")")
    printf '%-8s %10s %16s %9s %10s\n' "" "own still" "X + comp. still" "together" "resident"
    for row in "${rows[@]}"; do
        read -r name own desk share rss <<<"$row"
        printf '%-8s %8s %% %14s %% %7s %% %7s MB\n' "$name" "$own" "$desk" "$share" "$(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}')"
    done
    echo "budgets: 0.3 % a scene, 1 % and 150 MB all together with the buddy"
    exit 0
fi

store
rows=("$(measure Kettlemoor "$program")")
$peer && rows+=("$(measure oneko oneko)" "$(measure none sleep 600)")

printf '%-11s %10s %16s %14s %20s %10s\n' "" "own still" "X + comp. still" "own following" "X + comp. following" "resident"
for row in "${rows[@]}"; do
    read -r name a b c d rss <<<"$row"
    printf '%-11s %8s %% %14s %% %12s %% %18s %% %7s MB\n' "$name" "$a" "$b" "$c" "$d" "$(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}')"
done
echo "budgets of the program's own share: 0.5 % still, 3 % following the pointer"
if $peer; then
    awk -v ours="${rows[0]}" -v theirs="${rows[1]}" 'function ratio(x, y) { return y > 0 ? sprintf("%.2f", x / y) : "-" }
        BEGIN {
            split(ours, o, " "); split(theirs, t, " ")
            printf "own + X server + compositor, Kettlemoor / oneko: still %s, following %s\n",
                ratio(o[2] + o[3], t[2] + t[3]), ratio(o[4] + o[5], t[4] + t[5])
        }'
fi
