#!/usr/bin/env bash
# Runs a test program beside a private PulseAudio server whose only sink is a null sink, with
# the sink's monitor as the default source, so that what is played can be recorded back. The
# server, and the speech-dispatcher the program may start, live in a private runtime folder and
# home; both are stopped and the folders removed on any exit, a time-out's SIGTERM included. BW_AUDIO_TEST=1 tells the program
# that the server is there; without pulseaudio it runs the program as it is, which then skips.
# Usage: tools/audio-test.sh <program> [arguments...]   (exit status: the program's)
set -euo pipefail

for tool in pulseaudio pactl; do
    command -v "$tool" >/dev/null || exec "$@"
done
home=$(mktemp -d)
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# libspeechd reads the service's list of voices (thousands with espeak-ng's variants) with a strstr
# from every line to the end of the reply; the sanitizers' checked strstr measures the whole rest
# each time, which makes that list take many minutes in a sanitized build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strstr=0"
program=""
stop() {
    local pidfile="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    pulseaudio --kill 2>/dev/null || true
    rm -rf "$home"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP

pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n --use-pid-file=yes \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=bw_null" \
    --log-target=file:"$home/pulse.log" 2>/dev/null
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink bw_null
pactl set-default-source bw_null.monitor
# In the background, so that a signal to this script is taken at once.
env -u DISPLAY -u WAYLAND_DISPLAY BW_AUDIO_TEST=1 "$@" &
program=$!
wait "$program"
