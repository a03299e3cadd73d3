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

# A clean clone's build trees are dropped once their tests have run, so the three builds never
# hold the disk at once.
drop_in_ci() { if [[ "${CI:-}" == true ]]; then rm -rf "$1"; fi; }

step "Sanitizer build (ASan + UBSan) of the unit tests"
tools/build.sh asan
# The leak checker's bookkeeping of dynamically loaded libraries' thread-local blocks breaks on
# this glibc (its tracer crashes on libjpeg's block after a JPEG is encoded), so it does not follow
# __tls_get_addr; nothing of ours lives in those blocks.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/Tests/lsan.supp \
    ctest --preset asan -j "$jobs"
drop_in_ci build/asan

step "Fuzz targets (clang + libFuzzer), short smoke run"
tools/build.sh fuzz
tools/fuzz-smoke.sh build/fuzz/Fuzz "${FUZZ_SECONDS:-15}"
drop_in_ci build/fuzz

step "CI build (warnings as errors), benchmarks built"
tools/build.sh ci

step "All tests"
ctest --preset ci -j "$jobs"
