#!/usr/bin/env bash
# The walkie-talkie between two friends on two machines of one network, on one desktop, started
# already paired (stored-pair.sh), both with the walkie-talkie switched on. Both copies use one
# private PulseAudio server (its socket is a file, which both network namespaces see) with two null
# sinks and a third for all else: Anna's microphone is the monitor of the first, into which a
# 440 Hz tone plays; Bram's copy plays into the second, whose monitor is recorded. Anna holds the talk button in Bram's
# chat window for three seconds; sox finds the tone in what Bram's copy played.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
if [ "${1:-}" != --inside ]; then exec "$root/tools/zeroconf-hosts.sh" "$0" --inside "$@"; fi
shift
program=$1 probe=$2
if [ -z "${BW_HOST_A_NETNS:-}" ]; then echo "skipped: two network namespaces need root and ip netns"; exit 77; fi
for tool in pulseaudio pacat parec sox; do
    command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done
source "$here/../wait-for.sh"
source "$here/friend-windows.sh"
source "$here/stored-pair.sh"

# The sound server, in a runtime folder of its own, stopped by its PID when the walk ends.
mkdir -m 700 "$work/pulse"
XDG_RUNTIME_DIR="$work/pulse" HOME="$work/pulse" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
    --load="module-null-sink sink_name=anna_mic" --load="module-null-sink sink_name=bram_speaker" \
    --load="module-null-sink sink_name=elsewhere" \
    --log-target=file:"$work/pulse.log" &
pids+=($!)
export PULSE_SERVER="unix:$work/pulse/native"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || fail "the sound server did not start"

raw=(--rate=16000 --channels=1 --format=s16le)
sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth 60 sine 440 vol 0.25 | pacat --playback -d anna_mic "${raw[@]}" &
pids+=($!)
parec -d bram_speaker.monitor "${raw[@]}" >"$work/heard.raw" &
pids+=($!)

voice='{"social.voice": true}'
annaEnv=(PULSE_SOURCE=anna_mic.monitor PULSE_SINK=elsewhere)
bramEnv=(PULSE_SOURCE=elsewhere.monitor PULSE_SINK=bram_speaker)
pair_start "$voice" "$voice"
open_chat
# Above the message field: the talk button, the remote-help button, the row of game invitations.
rows=$(button_rows)
[ "$(echo "$rows" | wc -l)" -ge 3 ] || fail "Anna's chat window shows no talk button: $rows"
read -r top bottom <<<"$(echo "$rows" | tail -n 3 | head -n 1)"
echo "the talk button lies at rows $top-$bottom"

eval "$(xdotool getwindowgeometry --shell "$annaChat")"
start=$(stat -c %s "$work/heard.raw")
xdotool mousemove $((X + 40)) $(((top + bottom) / 2)) mousedown 1
sleep 3
xdotool mouseup 1
sleep 1.5
end=$(stat -c %s "$work/heard.raw")
tail -c +$((start + 1)) "$work/heard.raw" | head -c $((end - start)) >"$work/talk.raw"
stats=$(sox -t raw -r 16000 -e signed -b 16 -c 1 "$work/talk.raw" -n stat 2>&1)
rms=$(echo "$stats" | awk '/^RMS +amplitude/ {print $3}')
frequency=$(echo "$stats" | awk '/^Rough +frequency/ {print $3}')
echo "Bram's copy played: RMS $rms, about $frequency Hz"
python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > 0.02 else 1)' "${rms:-0}" ||
    fail "Bram's copy played nothing while Anna held the talk button"
python3 -c 'import sys; sys.exit(0 if abs(float(sys.argv[1]) - 440) <= 20 else 1)' "${frequency:-0}" ||
    fail "Bram's copy played ${frequency:-no} Hz, not Anna's 440 Hz tone"
