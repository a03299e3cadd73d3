#!/usr/bin/env bash
# Runs every fuzz target in a folder for a few seconds each, starting from its seed corpus.
# Usage: tools/fuzz-smoke.sh <folder with Fuzz* programs> [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
seconds=${2:-15}
found=0
for target in "$folder"/Fuzz*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    found=1
    name=$(basename "$target")
    corpus=$(mktemp -d)
    [ -d "$root/Fuzz/corpus/$name" ] && cp -r "$root/Fuzz/corpus/$name/." "$corpus/"
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        "$corpus" 2>"$corpus.log" || { tail -n 60 "$corpus.log"; echo "fuzz target $name failed"; exit 1; }
    rm -rf "$corpus" "$corpus.log"
done
[ "$found" = 1 ] || echo "no fuzz targets built"
