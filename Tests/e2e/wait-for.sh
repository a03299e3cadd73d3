# Sourced by the end-to-end scripts.
# wait_for FILE PATTERN [SECONDS]: waits up to SECONDS (10 unless given) for a line of FILE
# matching PATTERN; without one it shows the file and fails.
wait_for() {
    for _ in $(seq $((${3:-10} * 10))); do grep -q "$2" "$1" && return 0; sleep 0.1; done
    echo "no \"$2\" in $1:"
    cat "$1"
    return 1
}

# pet_state_saved FOLDER: whether a settings file under FOLDER holds the pet's state.
pet_state_saved() {
    local saved
    saved=$(find "$1" -name '*.plist' -print0 | xargs -0 python3 -c '
import plistlib, sys
print(any("petState" in plistlib.load(open(p, "rb")) for p in sys.argv[1:]))')
    [ "$saved" = True ]
}

# lead_character PROBE FOLDER: with the character just started by the pointer at 300,300, walks
# the pointer down to 200,620, lets the character follow it and prints where it came to rest
# ("x y"), found by the screen probe in two screenshots saved in FOLDER; prints nothing when no
# character shows.
lead_character() {
    "$1" shot "$2/a.png"
    for y in $(seq 320 20 620); do xdotool mousemove 200 "$y"; sleep 0.03; done
    sleep 6
    "$1" shot "$2/b.png"
    "$1" where "$2/a.png" "$2/b.png" | awk '$1 == "b" {print $2, $3}'
}
