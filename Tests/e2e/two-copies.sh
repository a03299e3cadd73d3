# What every two-copy walk shares, sourced first by stored-pair.sh and friend-pair.sh: the work
# folder $work, the PIDs in pids of what was started in the background, and
#   fail MESSAGE   says why, shows the end of each copy's log and ends the walk
# On exit every copy (solo, anna, bram) and everything started is stopped, the last started
# first (a server outlives its clients), and $work removed.
work=$(mktemp -d)
chmod 755 "$work"
pids=()
two_copies_cleanup() {
    local pid name i
    for name in solo anna bram; do
        [ -f "$work/$name/pid" ] && kill "$(cat "$work/$name/pid")" 2>/dev/null || true
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap two_copies_cleanup EXIT

fail() {
    local name
    echo "$1"
    for name in solo anna bram; do [ -f "$work/$name.log" ] && { echo "== $name"; tail -n 40 "$work/$name.log"; }; done
    exit 1
}
