#!/usr/bin/env bash
# A user's own pack shown as the desktop character, with a sound of its own in its sounds folder
# and the cries switched on at full volume: clicks on the character play the pack's sound, never a
# synthesised chirp. The sound plays into a private sound server's sink that goes nowhere.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
suite=e2e.packcry
folder=$(suite_folder "$suite")

start_sound_server || fail "the sound server did not start"
pids+=("$daemon")

# The pack: every pose in frames of 34 x 20 with a filled square, a half-second tone in its sounds
# folder; the settings show it with its cries on.
"$(dirname "$0")/filled-png.py" "$home/frame.png" 34 20 6 4 22 16 60 120 200
python3 - "$folder" "$home/frame.png" <<'PY'
import json, math, os, plistlib, shutil, struct, sys, wave
folder, frame = sys.argv[1:]
pack = os.path.join(folder, "Packs", "pack-crier")
os.makedirs(os.path.join(pack, "frames"))
os.makedirs(os.path.join(pack, "sounds"))
frames = {"lying": 1, "slowWalk": 2, "walk": 2, "fastWalk": 2, "run": 2, "sprint": 2, "exhausted": 2}
with open(os.path.join(pack, "pack.json"), "w") as f:
    json.dump({"version": 1, "id": "pack-crier", "name": "울보", "density": 1, "frames": frames}, f)
for key, count in frames.items():
    for n in range(count):
        shutil.copyfile(frame, os.path.join(pack, "frames", "%s-%d.png" % (key, n)))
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
