# The walkie-talkie's sound for the walks where two copies start already paired (stored-pair.sh),
# sourced after it: both copies use one private PulseAudio server (its socket is a file, which both
# network namespaces see) with two null sinks and a third for all else. Anna's microphone is the
# monitor of the first, into which a 440 Hz tone plays; Bram's copy plays into the second, whose
# monitor is recorded.
#   sound_server   starts the server, the tone and the recording (all stopped with the walk) and
#                  adds to annaEnv and bramEnv what points the copies at them; before pair_start
#   talk_to_bram   holds the talk button in Bram's chat window on Anna's screen ($annaChat, from
#                  open_chat) for three seconds; from what Bram's copy tells of the talk (it is
#                  a test run, whose log tells it) it fails when Anna's voice is lost on the way
#                  or never played, and, unless given "received", when what Bram's copy played
#                  is not heard in its recording (Anna's copy, a test run too, then tells what it
#                  sent): chunks the player dropped by its rules (late, or more than half a
#                  second waiting) are counted and told, not taken for a lost voice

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
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null || fail "the sound server did not start"

    sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth 60 sine 440 vol 0.25 | pacat --playback -d anna_mic "${raw[@]}" &
    pids+=($!)
    # A null sink renders in blocks of up to 2 s until a stream asks for less, and takes the ask
    # only at its next block: a first talk would lose its first second and a half. Recorders of 20 ms
    # on both keep them as quick as a sound card, from before the first talk.
    parec -d anna_mic.monitor --latency-msec=20 "${raw[@]}" >/dev/null &
    pids+=($!)
    parec -d bram_speaker.monitor --latency-msec=20 "${raw[@]}" >"$work/heard.raw" &
    pids+=($!)
    annaEnv+=(PULSE_SOURCE=anna_mic.monitor PULSE_SINK=elsewhere)
    bramEnv+=(PULSE_SOURCE=elsewhere.monitor PULSE_SINK=bram_speaker)
}

talk_to_bram() {
    local check=${1:-heard} rows top bottom start grown said heard sent received played late ahead overLong unopened tone
    local saidBefore heardBefore X Y WIDTH HEIGHT SCREEN WINDOW
    # Above the message field: the talk button, the remote-help button, the row of game invitations.
    rows=$(button_rows)
    [ "$(echo "$rows" | wc -l)" -ge 3 ] || fail "Anna's chat window shows no talk button: $rows"
    read -r top bottom <<<"$(echo "$rows" | tail -n 3 | sed -n 1p)"
    echo "the talk button lies at rows $top-$bottom"

    eval "$(xdotool getwindowgeometry --shell "$annaChat")"
    start=$(stat -c %s "$work/heard.raw")
    saidBefore=$(grep -c '^QA voice said ' "$work/anna.log" || true)
    heardBefore=$(grep -c '^QA voice heard ' "$work/bram.log" || true)
    xdotool mousemove $((X + 40)) $(((top + bottom) / 2)) mousedown 1
    sleep 3  # the length of the talk, not a wait for anything
    xdotool mouseup 1
    heard=$(nth_line "$work/bram.log" '^QA voice heard ' $((heardBefore + 1))) || fail "Bram's copy told nothing of a talk from Anna"
    read -r received played late ahead overLong unopened <<<"$(echo "$heard" |
        sed -E 's/.*: ([0-9]+) received, ([0-9]+) played, ([0-9]+) late, ([0-9]+) past the half second, ([0-9]+) past 30 s, ([0-9]+) without a stream$/\1 \2 \3 \4 \5 \6/')"
    echo "Bram's copy received $received chunks, played $played, dropped $late late, $ahead past the half second," \
        "$overLong past 30 s and $unopened without a stream"
    [ "$received" -gt 0 ] || fail "Anna's voice was lost on the way: none of it reached Bram's copy"
    [ "$played" -gt 0 ] || fail "Bram's copy played none of the $received chunks it received"
    [ "$check" = heard ] || return 0

    said=$(nth_line "$work/anna.log" '^QA voice said ' $((saidBefore + 1))) || fail "Anna's copy told no end of her talk"
    sent=$(echo "$said" | sed -E 's/.*: ([0-9]+) sent$/\1/')
    echo "Anna's copy sent $sent chunks"
    [ "$sent" -ge 50 ] || fail "Anna's copy sent $sent chunks of 20 ms in a talk held for 3 s"
    [ "$received" -ge $((sent * 9 / 10)) ] ||
        echo "$((sent - received)) of Anna's chunks did not reach Bram's player (the link takes 60 a second)"


    # What the player handed over is heard within the half second it may hold and the server's own
    # buffer; the recorder writes it in its blocks, late on a busy machine: two seconds more of
    # recording after the talk's end was told hold all of it.
    grown=$(($(stat -c %s "$work/heard.raw") + 2 * 32000))
    for _ in $(seq 300); do
        [ "$(stat -c %s "$work/heard.raw")" -lt "$grown" ] || break
        sleep 0.1
    done
    [ "$(stat -c %s "$work/heard.raw")" -ge "$grown" ] || fail "the recording of Bram's copy stopped"
    tone=$(tone_seconds "$work/heard.raw" "$start" "$grown")
    echo "Anna's 440 Hz tone was heard for $tone s of the $(awk -v p="$played" 'BEGIN {print p * 0.02}') s played"
    awk -v heard="$tone" -v p="$played" 'BEGIN {exit !(heard + 0.1 >= 0.8 * p * 0.02)}' ||
        fail "Bram's copy lost Anna's voice: it played $played chunks of her talk and ${tone} s of her tone was heard"
    if [ "$played" -lt $((sent / 2)) ]; then
        echo "most of the talk was dropped late by the player's rules, and all it played was heard"
    fi
}

# nth_line FILE PATTERN N: the Nth line of FILE matching PATTERN, once there is one (30 s at most).
nth_line() {
    local line
    for _ in $(seq 300); do
        line=$(grep -e "$2" "$1" | sed -n "$3p")
        [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.1
    done
    return 1
}

# tone_seconds FILE FROM TO: how long the 440 Hz tone sounds in bytes FROM to TO of a recording,
# counted in blocks of 20 ms that are loud and cross zero about as often as the tone.
tone_seconds() {
    python3 - "$@" <<'PY'
import array, sys
path, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    f.seek(start)
    data = f.read(end - start)
samples = array.array("h")
samples.frombytes(data[: len(data) // 2 * 2])
tone = 0
for at in range(0, len(samples) - 319, 320):
    block = samples[at : at + 320]
    loud = (sum(x * x for x in block) / 320) ** 0.5 / 32768 > 0.05
    crossings = sum(1 for a, b in zip(block, block[1:]) if (a < 0) != (b < 0))
    tone += loud and 14 <= crossings <= 21
print(f"{tone * 0.02:.2f}")
PY
}
