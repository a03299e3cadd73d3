# Sourced by the end-to-end scripts.
# wait_for FILE PATTERN: waits up to 10 s for a line of FILE matching PATTERN; without one it
# shows the file and fails.
wait_for() {
    for _ in $(seq 100); do grep -q "$2" "$1" && return 0; sleep 0.1; done
    echo "no \"$2\" in $1:"
    cat "$1"
    return 1
}
