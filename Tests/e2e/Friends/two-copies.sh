# What every two-copy walk shares, sourced first by stored-pair.sh and friend-pair.sh: the work
# folder $work, the PIDs in pids of what was started in the background, and
#   fail MESSAGE   says why, shows the end of each copy's log and ends the walk
#   pause_copy NAME / resume_copy NAME   stop and continue the copy NAME (kill -STOP / -CONT)
#   end_copy NAME  sends the copy NAME a SIGTERM and fails unless it ends within 10 s with no
#                  word from Qt of a timer started where no event loop runs any more
#   cut_network NETNS / restore_network NETNS   take that host off the network (its end of the
#                        wire between the hosts down) and back
#   vnc_stand_in NETNS   a stand-in VNC server on the display's port of that host, noting each
#                        connection in $work/vnc
#   xdg_open_stand_in    a stand-in desktop handler first on PATH, noting what it is given in
#                        $work/opened
# On exit every copy (solo, anna, bram) and everything started is stopped, the last started
# first (a server outlives its clients), and $work removed.
work=$(mktemp -d)
chmod 755 "$work"
pids=()
two_copies_cleanup() {
    local pid name i
    for name in solo anna bram; do
        [ -f "$work/$name/pid" ] || continue
        pid=$(cat "$work/$name/pid")
        kill "$pid" 2>/dev/null || true
        kill -CONT "$pid" 2>/dev/null || true  # a copy the walk paused takes its TERM once continued
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap two_copies_cleanup EXIT

copy_pid() { cat "$work/$1/pid" 2>/dev/null || fail "no copy $1"; }
pause_copy() { kill -STOP "$(copy_pid "$1")"; }
resume_copy() { kill -CONT "$(copy_pid "$1")"; }
end_copy() {
    local pid said
    pid=$(copy_pid "$1")
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then fail "the copy $1 did not end within 10 s of a SIGTERM"; fi
    rm -f "$work/$1/pid"
    said=$(grep -m 1 'QObject::[a-zA-Z]*Timer' "$work/$1.log" || true)
    [ -z "$said" ] || fail "the copy $1, ended by a SIGTERM, wrote: $said"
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
