#!/usr/bin/env bash
# Runs one command on a private X11 desktop: Xvfb (with -noreset, so the server survives its
# clients coming and going), openbox as the window manager and picom as the compositor, with a
# private XDG_RUNTIME_DIR. Every process it starts is stopped by its PID when the command ends.
# Usage: tools/e2e-harness.sh <command> [arguments...]   (exit status: the command's)
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT

# A display number nobody uses: no lock file and no socket.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done

Xvfb ":$display" -screen 0 "${E2E_SCREEN:-1280x800x24}" -nolisten tcp -noreset >"$runtime/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { cat "$runtime/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }

openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
pids+=($!)
picom --backend xrender --no-fading-openclose --shadow-radius=0 >"$runtime/picom.log" 2>&1 &
pids+=($!)
# The compositor owns _NET_WM_CM_S0 once it is ready.
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

set +e
"$@"
status=$?
set -e
exit "$status"
