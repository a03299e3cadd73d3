#!/usr/bin/env bash
# Runs every fuzz target in a folder for a few seconds, one target per core at a time, each
# starting from a copy of its corpus in Fuzz/corpus. Every target runs; the failures are shown at
# the end. A folder with no target built fails: a run that fuzzed nothing has shown nothing.
# Usage: tools/fuzz-smoke.sh <folder with Fuzz* programs> [seconds]   (FUZZ_JOBS: how many at
# once, the number of cores when unset)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
seconds=${2:-15}
jobs=${FUZZ_JOBS:-$(nproc)}

targets=()
for target in "$folder"/Fuzz*; do
    [ -x "$target" ] && [ -f "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built in $folder" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# limits NAME: the memory a target may take, in all and in one allocation, and the longest input.
# The property-list readers bound what a list unfolds into before they build it, so their memory
# is far below the rest; their inputs reach the long arrays and offset tables of their seeds.
limits() {
    case "$1" in
        FuzzPropertyList | FuzzSetupFile) echo "-rss_limit_mb=512 -malloc_limit_mb=128 -max_len=200000" ;;
        *) echo "-rss_limit_mb=2048 -malloc_limit_mb=2048" ;;
    esac
}

# smoke TARGET: one run; its log is kept only when it fails.
smoke() {
    local name corpus
    name=$(basename "$1")
    corpus="$work/$name"
    mkdir "$corpus"
    [ -d "$root/Fuzz/corpus/$name" ] && cp -r "$root/Fuzz/corpus/$name/." "$corpus/"
    # shellcheck disable=SC2046
    if "$1" -max_total_time="$seconds" -timeout=10 $(limits "$name") -print_final_stats=0 "$corpus" \
        2>"$work/$name.log"; then
        echo "fuzzed $name for ${seconds}s"
        rm -f "$work/$name.log"
    else
        echo "fuzz target $name failed"
        mv "$work/$name.log" "$work/$name.failed"
    fi
    rm -rf "$corpus"
}
export -f smoke limits
export root seconds work
printf '%s\n' "${targets[@]}" | xargs -d '\n' -P "$jobs" -I{} bash -c 'smoke "$1"' _ {}

failed=0
for log in "$work"/*.failed; do
    [ -e "$log" ] || continue
    failed=1
    echo "--- $(basename "$log" .failed):"
    tail -n 60 "$log"
done
exit "$failed"
