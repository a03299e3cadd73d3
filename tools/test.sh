#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# the sanitizer build of the unit tests, a short run of each fuzz target, and last the whole
# ctest suite (unit, integration, e2e), whose summary is the last thing printed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

step() { printf '\n==> %s\n' "$*"; }

step "Installing missing packages"
tools/install-deps.sh

step "Sanitizer build (ASan + UBSan) of the unit tests"
tools/build.sh asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/Tests/lsan.supp \
    ctest --preset asan -j "$jobs"

step "Fuzz targets (clang + libFuzzer), short smoke run"
tools/build.sh fuzz
tools/fuzz-smoke.sh build/fuzz/Fuzz "${FUZZ_SECONDS:-15}"

step "CI build (warnings as errors), benchmarks built"
tools/build.sh ci

step "All tests"
ctest --preset ci -j "$jobs"
