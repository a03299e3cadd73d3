#!/usr/bin/env bash
# Runs one command on a private X11 desktop: Xvfb (with -noreset, so the server survives its
# clients coming and going), openbox (or IceWM with E2E_WM=icewm) as the window manager and picom
# as the compositor, with a private XDG_RUNTIME_DIR and a private D-Bus session bus. The bus can
# start no service (so there is no keyring and no accessibility bus) unless the command puts a
# service file into $E2E_DBUS_SERVICES and reloads the bus; the system bus is out of reach.
# Whatever the machine itself runs is never seen. Every process started here, and every process
# still connected to the private bus, is stopped by its PID when the command ends, also when the
# harness is ended by SIGTERM, SIGHUP or SIGINT. The command finds the server's and the
# compositor's PIDs in $E2E_XSERVER_PID and $E2E_COMPOSITOR_PID.
# Usage: tools/e2e-harness.sh <command> [arguments...]   (exit status: the command's)
set -euo pipefail

# What the caller's own session would lend the program takes it off this desktop or changes what
# it draws: another platform, theme or screen scale for Qt, the caller's Wayland display, desktop
# name, session manager and X cookie file; and the caller's LC_ALL, LC_CTYPE and LC_MESSAGES,
# which would overrule the language and character set each walk gives with LANGUAGE and LANG.
unset LC_ALL LC_CTYPE LC_MESSAGES
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_QPA_GENERIC_PLUGINS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_STYLE_OVERRIDE \
    WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE GDK_BACKEND SESSION_MANAGER XAUTHORITY \
    DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}
# The processes connected to the private bus: services it started, programs left running.
bus_clients() {
    local name
    for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames \
        2>/dev/null | grep -o '":[0-9.]*"' | tr -d '"'); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '/uint32/ {print $2}'
    done
}
cleanup() {
    local pid
    if [ -s "$runtime/command.pid" ]; then stop "$(cat "$runtime/command.pid")"; fi
    if [ -n "${bus:-}" ]; then
        for pid in $(bus_clients); do stop "$pid"; done
    fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
    rm -rf "$runtime"
}
# Ended by SIGTERM or SIGHUP, bash runs this at once, while the command may still run: the command
# is stopped first, so that its own cleanup runs while the desktop is still there. (SIGINT from a
# terminal reaches the command too, and bash runs this once the command has ended.)
trap cleanup EXIT

# The server picks a display nobody uses and writes its number once it listens: two runs that
# start at the same moment never share one desktop. Two servers that pick at the same moment can
# both take the same display's lock file, and the later one then gives up ("Server is already
# active for display"): it is started again, and picks the next free display.
display=""
for _ in 1 2 3 4 5; do
    rm -f "$runtime/display"
    mkfifo "$runtime/display"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x800x24}" -nolisten tcp -noreset 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
    server=$!
    display=$(timeout 10 head -n 1 "$runtime/display" || true)
    [ -n "$display" ] && break
    stop "$server"
    sleep 0.$((RANDOM % 9 + 1))
done
[ -n "$display" ] || { cat "$runtime/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
pids+=("$server")
export E2E_XSERVER_PID=$server
export DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime"
# Qt's GLX integration loads Mesa's software renderer, which unloads before the leak checker of the
# sanitized builds reports, so its one block at exit cannot be told apart; the desktop needs no GL.
export QT_XCB_GL_INTEGRATION=none
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { cat "$runtime/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }

export E2E_DBUS_SERVICES="$runtime/dbus-services"
mkdir "$E2E_DBUS_SERVICES"
cat >"$runtime/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$runtime/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$E2E_DBUS_SERVICES</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
# Services the bus starts get a home of their own, so a keyring daemon never opens the user's keyrings.
mkdir -m 700 "$runtime/home"
bus=$(env HOME="$runtime/home" XDG_DATA_HOME="$runtime/home/data" XDG_CONFIG_HOME="$runtime/home/config" \
    XDG_CACHE_HOME="$runtime/home/cache" dbus-daemon --config-file="$runtime/bus.conf" --fork --print-pid \
    2>"$runtime/bus.log")
pids+=("$bus")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$runtime/no-system-bus"

# The window manager: openbox, or with E2E_WM=icewm IceWM, its settings in the private home (the
# caller's own never change what it does) and without its taskbar, whose clock and buttons would
# be taken for what a walk's shots look for; a walk that wants a tray starts its own.
case "${E2E_WM:-openbox}" in
    openbox) openbox --sm-disable >"$runtime/wm.log" 2>&1 & ;;
    icewm)
        mkdir "$runtime/home/icewm"
        echo 'ShowTaskBar=0' >"$runtime/home/icewm/preferences"
        env HOME="$runtime/home" ICEWM_PRIVCFG="$runtime/home/icewm" icewm >"$runtime/wm.log" 2>&1 &
        ;;
    *) echo "E2E_WM=$E2E_WM: not a window manager this harness starts (openbox, icewm)" >&2; exit 2 ;;
esac
pids+=($!)
picom --backend xrender --no-fading-openclose --shadow-radius=0 >"$runtime/picom.log" 2>&1 &
pids+=($!)
export E2E_COMPOSITOR_PID=$!
# The compositor owns _NET_WM_CM_S0 once it is ready.
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep window >/dev/null && break; sleep 0.1; done

set +e
# The command runs in the foreground as it is given, under a PID the cleanup knows.
(
    echo "$BASHPID" >"$runtime/command.pid"
    exec "$@"
)
status=$?
rm -f "$runtime/command.pid"
set -e
exit "$status"
