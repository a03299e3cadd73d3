#!/usr/bin/env bash
# Runs a test program on a private D-Bus session with its own home and XDG folders, so the user's
# calendars, task lists and address books are never touched. Evolution Data Server's registry and
# factories start by D-Bus activation when the program first asks for them and make their default
# local sources; BW_EDS_TEST=1 tells the program they can. With BW_EDS_BUS=bare the bus activates
# nothing, so the program sees a desktop without Evolution Data Server (BW_EDS_TEST=bare). Without
# the tools it runs the program as it is, which then skips its tests. The folders are removed on
# any exit; the bus, and with it every service it started, ends with the program.
# Usage: tools/eds-test.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

mode=${BW_EDS_BUS:-eds}
for tool in dbus-run-session dbus-daemon; do
    command -v "$tool" >/dev/null || exec "$@"
done
if [[ "$mode" == eds && ! -x /usr/libexec/evolution-source-registry ]]; then
    exec "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
config=()
if [[ "$mode" == bare ]]; then
    mkdir "$home/services"
    cat > "$home/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$home/run</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$home/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    config=(--config-file="$home/bus.conf")
fi
program=$(realpath "$1")
shift
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" TZ=Asia/Seoul BW_EDS_TEST="$mode" \
    dbus-run-session "${config[@]}" -- "$program" "$@"
