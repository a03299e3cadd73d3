# What every two-copy walk shares, sourced first by stored-pair.sh and friend-pair.sh: the work
# folder $work, the PIDs in pids of what was started in the background, and
#   fail MESSAGE   says why, shows the end of each copy's log and ends the walk
#   pause_copy NAME / resume_copy NAME   stop and continue the copy NAME (kill -STOP / -CONT)
#   started_copy NAME  notes the last job started as the copy NAME's (what ends with its status)
#   end_copy NAME  sends the copy NAME a SIGTERM and fails unless it ends within 10 s with status
#                  0, no crash line in its log (ended_well) and no word from Qt of a timer started
#                  where no event loop runs any more
#   cut_network NETNS / restore_network NETNS   take that host off the network (its end of the
#                        wire between the hosts down) and back
#   vnc_stand_in NETNS   a stand-in VNC server on the display's port of that host, noting each
#                        connection in $work/vnc
#   xdg_open_stand_in    a stand-in desktop handler first on PATH, noting what it is given in
#                        $work/opened
# On exit every copy still running (solo, anna, bram) is ended by end_copy, so that a walk whose
# steps passed fails when a copy's end goes wrong; then everything started is stopped, the last
# started first (a server outlives its clients; what does not end within 5 s of its TERM is
# killed), and $work removed.
work=$(mktemp -d)
chmod 755 "$work"
pids=()
declare -A copy_jobs=()
two_copies_cleanup() {
    local status=$? pid name i
    for name in solo anna bram; do
        [ -f "$work/$name/pid" ] || continue
        if [ "$status" -eq 0 ]; then
            copy_ended "$name" || { echo "$why"; tail -n 40 "$work/$name.log"; status=1; }
            continue
        fi
        pid=$(cat "$work/$name/pid")
        kill "$pid" 2>/dev/null || true
        kill -CONT "$pid" 2>/dev/null || true  # a copy the walk paused takes its TERM once continued
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        # What does not take its TERM within 5 s is killed: the walk's end must not hang on it.
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
    exit "$status"
}
trap two_copies_cleanup EXIT

copy_pid() { cat "$work/$1/pid" 2>/dev/null || fail "no copy $1"; }
pause_copy() { kill -STOP "$(copy_pid "$1")"; }
resume_copy() { kill -CONT "$(copy_pid "$1")"; }
started_copy() { copy_jobs[$1]=$!; }
# copy_ended NAME: end_copy without ending the walk: false, with the reason in $why, when the end
# went wrong.
copy_ended() {
    local pid said status=0
    pid=$(cat "$work/$1/pid")
    kill "$pid" 2>/dev/null || true
    kill -CONT "$pid" 2>/dev/null || true  # a copy the walk paused takes its TERM once continued
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        why="the copy $1 did not end within 10 s of a SIGTERM"
        return 1
    fi
    rm -f "$work/$1/pid"
    # The copy's status comes back through the job that started it (its keyring and bus wrappers
    # hand it on).
    [ -z "${copy_jobs[$1]:-}" ] || wait "${copy_jobs[$1]}" || status=$?
    why=$(ended_well "$status" "$work/$1.log" "of the copy $1 after SIGTERM") || return 1
    said=$(grep -m 1 'QObject::[a-zA-Z]*Timer' "$work/$1.log" || true)
    why="the copy $1, ended by a SIGTERM, wrote: $said"
    [ -z "$said" ]
}
end_copy() {
    [ -f "$work/$1/pid" ] || fail "no copy $1"
    copy_ended "$1" || fail "$why"
}

# The host's end of the wire between the two hosts (tools/zeroconf-hosts.sh).
wire_of() { ip -n "$1" -o link show type veth | awk -F': ' '{print $2}' | cut -d@ -f1; }
cut_network() { ip -n "$1" link set dev "$(wire_of "$1")" down; }
restore_network() { ip -n "$1" link set dev "$(wire_of "$1")" up; }

vnc_stand_in() {
    local display=${DISPLAY#*:}
    display=${display%%.*}
    ip netns exec "$1" python3 -c '
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(4)
while True:
    peer, _ = server.accept()
    with open(sys.argv[2], "a") as f:
        f.write("probed\n")
    peer.close()
' $((5900 + display)) "$work/vnc" &
    pids+=($!)
}

xdg_open_stand_in() {
    mkdir -p "$work/bin"
    printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
    chmod +x "$work/bin/xdg-open"
    export PATH="$work/bin:$PATH"
}

fail() {
    local name
    echo "$1"
    for name in solo anna bram; do [ -f "$work/$name.log" ] && { echo "== $name"; tail -n 40 "$work/$name.log"; }; done
    exit 1
}
