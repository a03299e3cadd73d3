# The walkie-talkie's sound for the walks where two copies start already paired (stored-pair.sh),
# sourced after it: both copies use one private PulseAudio server (its socket is a file, which both
# network namespaces see) with two null sinks and a third for all else. Anna's microphone is the
# monitor of the first, into which a 440 Hz tone plays; Bram's copy plays into the second, whose
# monitor is recorded.
#   sound_server   starts the server, the tone and the recording (all stopped with the walk) and
#                  adds to annaEnv and bramEnv what points the copies at them; before pair_start
#   talk_to_bram   holds the talk button in Bram's chat window on Anna's screen ($annaChat, from
#                  open_chat) for three seconds and fails unless sox finds the tone in what Bram's
#                  copy played meanwhile and in the two seconds after

raw=(--rate=16000 --channels=1 --format=s16le)

sound_server() {
    local tool
    for tool in pulseaudio pacat parec sox; do
        command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
    done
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

    sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth 60 sine 440 vol 0.25 | pacat --playback -d anna_mic "${raw[@]}" &
    pids+=($!)
    parec -d bram_speaker.monitor "${raw[@]}" >"$work/heard.raw" &
    pids+=($!)
    annaEnv+=(PULSE_SOURCE=anna_mic.monitor PULSE_SINK=elsewhere)
    bramEnv+=(PULSE_SOURCE=elsewhere.monitor PULSE_SINK=bram_speaker)
}

talk_to_bram() {
    local rows top bottom start end stats rms frequency X Y WIDTH HEIGHT SCREEN WINDOW
    # Above the message field: the talk button, the remote-help button, the row of game invitations.
    rows=$(button_rows)
    [ "$(echo "$rows" | wc -l)" -ge 3 ] || fail "Anna's chat window shows no talk button: $rows"
    read -r top bottom <<<"$(echo "$rows" | tail -n 3 | sed -n 1p)"
    echo "the talk button lies at rows $top-$bottom"

    eval "$(xdotool getwindowgeometry --shell "$annaChat")"
    start=$(stat -c %s "$work/heard.raw")
    xdotool mousemove $((X + 40)) $(((top + bottom) / 2)) mousedown 1
    sleep 3
    xdotool mouseup 1
    # What was heard reaches the file in the recorder's blocks, late on a busy machine: take the
    # 3 s held and 2 s after, once they are in (16000 samples of 2 bytes a second).
    for _ in $(seq 150); do
        end=$(stat -c %s "$work/heard.raw")
        [ $((end - start)) -lt $((5 * 32000)) ] || break
        sleep 0.1
    done
    [ $((end - start)) -ge $((5 * 32000)) ] || fail "the recording of Bram's copy stopped: $((end - start)) bytes in 15 s"
    # One reader cut to length: a tail piped into head dies of SIGPIPE while the file still grows.
    dd if="$work/heard.raw" of="$work/talk.raw" iflag=skip_bytes,count_bytes skip="$start" \
        count=$((5 * 32000)) status=none
    stats=$(sox -t raw -r 16000 -e signed -b 16 -c 1 "$work/talk.raw" -n stat 2>&1)
    rms=$(echo "$stats" | awk '/^RMS +amplitude/ {print $3}')
    frequency=$(echo "$stats" | awk '/^Rough +frequency/ {print $3}')
    echo "Bram's copy played: RMS $rms, about $frequency Hz"
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > 0.02 else 1)' "${rms:-0}" ||
        fail "Bram's copy played nothing while Anna held the talk button"
    python3 -c 'import sys; sys.exit(0 if abs(float(sys.argv[1]) - 440) <= 20 else 1)' "${frequency:-0}" ||
        fail "Bram's copy played ${frequency:-no} Hz, not Anna's 440 Hz tone"
}
