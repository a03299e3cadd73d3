#!/usr/bin/env bash
# Runs a test program against two zeroconf "hosts": two network namespaces joined by a veth pair,
# each with its own system bus and its own avahi-daemon. The daemons only ever run inside the
# namespaces, so no multicast reaches a real interface. The program itself runs here and reaches
# host A or B through the bus addresses in BW_HOST_A_BUS / BW_HOST_B_BUS; host A's address is
# BW_HOST_A_ADDRESS, host B's BW_HOST_B_ADDRESS; a program that must sit on a host's wire itself
# runs in the namespace BW_HOST_A_NETNS or BW_HOST_B_NETNS (ip netns exec). A daemon that stops is started again, as the
# system's service manager would; the file BW_HOST_B_DAEMON_PID holds the PID of host B's current
# one.
# Without root or `ip netns` it runs the program as it is, which then skips its tests.
# Everything started here is stopped by its PID, and both namespaces are deleted, on any exit.
# Usage: tools/zeroconf-hosts.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

if [ "$(id -u)" -ne 0 ] || ! ip netns list >/dev/null 2>&1 ||
    ! command -v avahi-daemon >/dev/null || ! command -v dbus-daemon >/dev/null; then
    exec "$@"
fi

work=$(mktemp -d)
chmod 755 "$work"  # the daemons drop to their own users and must reach their sockets
nsA="bwzcA$$" nsB="bwzcB$$"
supervisors=() buses=()
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}
cleanup() {
    local pid ns
    rm -f "$work/running"
    for pid in "${supervisors[@]}"; do stop "$pid"; done
    for pid in $(cat "$work"/avahi?.pid 2>/dev/null); do stop "$pid"; done
    for pid in "${buses[@]}"; do stop "$pid"; done
    # Whatever still runs in a namespace (a daemon being restarted right then), then the namespace.
    for ns in "$nsA" "$nsB"; do
        for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null || true; done
        ip netns delete "$ns" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$nsA"
ip netns add "$nsB"
ip link add "vA$$" type veth peer name "vB$$"
ip link set "vA$$" netns "$nsA"
ip link set "vB$$" netns "$nsB"
ip -n "$nsA" addr add 10.77.0.1/24 dev "vA$$"
ip -n "$nsB" addr add 10.77.0.2/24 dev "vB$$"
for ns in "$nsA" "$nsB"; do ip -n "$ns" link set lo up; done
ip -n "$nsA" link set "vA$$" up
ip -n "$nsB" link set "vB$$" up

# A host: its own system bus, then its avahi-daemon in the namespace, with a private
# /run/avahi-daemon (pid file and socket) in a mount namespace of its own.
start_host() {
    local name=$1 ns=$2 interface=$3
    sed -e "s|<listen>.*</listen>|<listen>unix:path=$work/bus$name.sock</listen>|" \
        -e '/<pidfile>/d' \
        -e 's|<includedir>system.d</includedir>|<includedir>/usr/share/dbus-1/system.d</includedir>|' \
        /usr/share/dbus-1/system.conf >"$work/bus$name.conf"
    buses+=("$(dbus-daemon --config-file="$work/bus$name.conf" --fork --print-pid)")
    cat >"$work/avahi$name.conf" <<CONF
[server]
host-name=bramblewick-host-$name
use-ipv4=yes
use-ipv6=no
allow-interfaces=$interface
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
    mkdir -p /run/avahi-daemon
    (
        while [ -e "$work/running" ]; do
            ip netns exec "$ns" unshare -m sh -c \
                "mount -t tmpfs none /run/avahi-daemon && DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/bus$name.sock exec avahi-daemon --no-chroot -f $work/avahi$name.conf" \
                >>"$work/avahi$name.log" 2>&1 &
            echo $! >"$work/avahi$name.pid"
            wait $! || true
            sleep 0.2
        done
    ) &
    supervisors+=($!)
}
touch "$work/running"
start_host A "$nsA" "vA$$"
start_host B "$nsB" "vB$$"

# Ready once each daemon has announced its host name.
for name in A B; do
    for _ in $(seq 100); do
        grep -q "Server startup complete" "$work/avahi$name.log" && break
        sleep 0.1
    done
    grep -q "Server startup complete" "$work/avahi$name.log" ||
        { cat "$work/avahi$name.log"; echo "avahi-daemon of host $name did not start" >&2; exit 1; }
done

set +e
BW_HOST_A_BUS="unix:path=$work/busA.sock" BW_HOST_B_BUS="unix:path=$work/busB.sock" \
    BW_HOST_A_ADDRESS=10.77.0.1 BW_HOST_B_ADDRESS=10.77.0.2 BW_HOST_B_DAEMON_PID="$work/avahiB.pid" \
    BW_HOST_A_NETNS="$nsA" BW_HOST_B_NETNS="$nsB" "$@"
status=$?
set -e
exit "$status"
