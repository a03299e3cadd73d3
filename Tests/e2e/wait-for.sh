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
