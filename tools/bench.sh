#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program; each reports its case against the
# baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh release
for bench in build/release/Bench/*Bench; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    case "$bench" in
    # The calendar benchmark needs Evolution Data Server on a private session bus.
    *EdsBench) tools/eds-test.sh "$bench" --benchmark_min_time=0.2 "$@" ;;
    # The walkie-talkie's delay plays into a private sound server's null sink.
    *VoiceLatencyBench) tools/audio-test.sh "$bench" "$@" ;;
    *) "$bench" --benchmark_min_time=0.2 "$@" ;;
    esac
done
