#!/usr/bin/env bash
# A user's own pack shown as the desktop character, with a sound of its own in its sounds folder
# and the cries switched on at full volume: clicks on the character play the pack's sound, never a
# synthesised chirp. The sound plays into a private sound server's sink that goes nowhere.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
daemon=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -z "$daemon" ] || kill "$daemon" 2>/dev/null; remove_tree "$home"' EXIT
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
suite=e2e.packcry
folder=$(suite_folder "$suite")

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

command -v pulseaudio >/dev/null && command -v pactl >/dev/null || { echo "skipped: needs pulseaudio"; exit 77; }
mkdir -m 700 "$home/pulse"
XDG_RUNTIME_DIR="$home/pulse" HOME="$home/pulse" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$home/pulse/native" \
    --load="module-null-sink sink_name=nowhere" --log-target=file:"$home/pulse.log" &
daemon=$!
export PULSE_SERVER="unix:$home/pulse/native"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || fail "the sound server did not start"

# The pack: every pose in frames of 34 x 20 with a filled square, a half-second tone in its sounds
# folder; the settings show it with its cries on.
python3 - "$folder" <<'PY'
import json, math, os, plistlib, struct, sys, wave, zlib
folder = sys.argv[1]
pack = os.path.join(folder, "Packs", "pack-crier")
os.makedirs(os.path.join(pack, "frames"))
os.makedirs(os.path.join(pack, "sounds"))
frames = {"lying": 1, "slowWalk": 2, "walk": 2, "fastWalk": 2, "run": 2, "sprint": 2, "exhausted": 2}
with open(os.path.join(pack, "pack.json"), "w") as f:
    json.dump({"version": 1, "id": "pack-crier", "name": "울보", "density": 1, "frames": frames}, f)
width, height = 34, 20
rows = b""
for y in range(height):
    row = bytearray(width * 4)
    for x in range(width):
        if 6 <= x < 28 and 4 <= y < 20:
            row[4 * x:4 * x + 4] = bytes((60, 120, 200, 255))
    rows += b"\0" + bytes(row)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
for key, count in frames.items():
    for n in range(count):
        with open(os.path.join(pack, "frames", "%s-%d.png" % (key, n)), "wb") as f:
            f.write(png)
with wave.open(os.path.join(pack, "sounds", "meow.wav"), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(22050)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 700 * i / 22050))) for i in range(11025)))
settings = {"nubbin.firstRun": True, "cursorBuddy": True, "character": "original", "originalID": "pack-crier",
            "cursorBuddyCry": True, "cursorBuddyCryVolume": 1.0, "friendSounds": True}
with open(os.path.join(folder, "e2e.packcry.plist"), "wb") as f:
    plistlib.dump(settings, f, fmt=plistlib.FMT_BINARY)
PY

start_by_character "$suite" || fail "the program shows no character"
# A click the character takes cries; one that lands while it steps aside is made again.
for _ in 1 2 3 4 5; do
    xdotool mousemove "$bx" "$by" click 1
    for _ in $(seq 30); do grep -q '^QA cry ' "$log" && break 2; sleep 0.1; done
    lead_character || fail "the character went from the screen"
done
grep -q '^QA cry ' "$log" || fail "no click on the character made it cry"
! grep '^QA cry ' "$log" | grep -v '^QA cry .*/Packs/pack-crier/sounds$' || fail "a cry was not the pack's own sound"
echo "a click on the pack's character plays the sound in its own sounds folder"
stop_cleanly "$log"
