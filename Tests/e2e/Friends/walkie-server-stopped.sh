#!/usr/bin/env bash
# The walkie-talkie while a sound server does not answer (stopped with SIGSTOP, as a hung server
# would be): two friends started paired (stored-pair.sh), both test runs, Anna on the walk's sound
# server (walkie-sound.sh) and Bram on one of his own. Anna holds the talk button in Bram's chat
# window for three seconds, twice. With Bram's server stopped, his player reaches for a stream that
# cannot open, yet his copy takes the talk and its end as they come: its log tells the talk, nothing
# of it played and what waited for the stream counted. With Anna's server stopped too, her
# microphone cannot open, yet her copy takes the press and the release as they come: its log tells
# the talk's end, nothing sent. Both copies then end with a SIGTERM in order, the servers still
# stopped.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
source "$here/stored-pair.sh"
source "$here/walkie-sound.sh"

sound_server
annaServer=${pids[0]}  # the first thing sound_server starts
mkdir -m 700 "$work/pulse-bram"
# Off the session bus, where the walk's server holds the name a second one would take.
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY XDG_RUNTIME_DIR="$work/pulse-bram" HOME="$work/pulse-bram" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse-bram/native" \
    --load="module-null-sink sink_name=bram_speaker" --log-target=file:"$work/pulse-bram.log" &
bramServer=$!
pids+=("$bramServer")
for _ in $(seq 50); do PULSE_SERVER="unix:$work/pulse-bram/native" pactl info >/dev/null 2>&1 && break; sleep 0.1; done
PULSE_SERVER="unix:$work/pulse-bram/native" pactl info >/dev/null || fail "Bram's sound server did not start: $(tail -n 3 "$work/pulse-bram.log")"
bramEnv+=("PULSE_SERVER=unix:$work/pulse-bram/native")
annaSuite=e2e.walkie-stopped-anna annaArgs=(--qa-defaults "$annaSuite")
bramSuite=e2e.walkie-stopped-bram bramArgs=(--qa-defaults "$bramSuite")
voice='{"social.voice": true}'
pair_start "$voice" "$voice"
open_chat

rows=$(button_rows)
[ "$(echo "$rows" | wc -l)" -ge 3 ] || fail "Anna's chat window shows no talk button: $rows"
read -r top bottom <<<"$(echo "$rows" | tail -n 3 | sed -n 1p)"
eval "$(xdotool getwindowgeometry --shell "$annaChat")"
# hold_talk: Anna holds the talk button for three seconds; $released: when she let it go (ns).
hold_talk() {
    xdotool mousemove $((X + 40)) $(((top + bottom) / 2)) mousedown 1
    sleep 3  # the length of the talk, not a wait for anything
    xdotool mouseup 1
    released=$(date +%s%N)
}
since_release() { echo $((($(date +%s%N) - released) / 1000000)); }

kill -STOP "$bramServer"
echo "Bram's sound server is stopped"
hold_talk
heard=$(nth_line "$work/bram.log" '^QA voice heard ' 1) ||
    fail "Bram's copy told nothing of Anna's talk: its main thread waits for the stopped server"
echo "Bram's copy told the talk $(since_release) ms after the release: ${heard#*: }"
read -r received played unopened <<<"$(echo "$heard" |
    sed -E 's/.*: ([0-9]+) received, ([0-9]+) played, .*, ([0-9]+) without a stream$/\1 \2 \3/')"
[ "$received" -gt 0 ] || fail "none of Anna's talk reached Bram's copy"
[ "$played" -eq 0 ] || fail "Bram's copy played $played chunks into a stream that cannot have opened"
[ "$unopened" -gt 0 ] || fail "Bram's copy counted none of the chunks that waited for the stream"

kill -STOP "$annaServer"
echo "Anna's sound server is stopped too"
hold_talk
said=$(nth_line "$work/anna.log" '^QA voice said ' 2) ||
    fail "Anna's copy told no end of her second talk: its main thread waits for the stopped server"
echo "Anna's copy told the talk's end $(since_release) ms after the release: ${said#*: }"
end_copy bram
end_copy anna
echo "both copies ended in order with the sound servers stopped"
kill -CONT "$annaServer" "$bramServer"
