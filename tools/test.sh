#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. One build serves both: the
# sanitizer build (ASan + UBSan) with warnings as errors, which builds the benchmarks too, has each
# of its source files compiled alone once more, runs the whole ctest suite (unit, integration,
# e2e), then the unit and integration tests once more, shuffled, in a time zone east of UTC. Last
# the fuzz targets (clang + libFuzzer) are built and each runs for a few seconds. The time of
# each stage and the total come at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# As many tests at once as there are cores, but no more than one for each 2 GiB of memory: a
# sanitizer build's unit-test shard holds about 1.6 GiB, and more of them than the memory holds
# push the test programs' own pages out, until every shard runs past its time limit.
jobs=$(nproc)
memory_jobs=$(awk '/^MemTotal:/ {print int($2 / 2097152)}' /proc/meminfo)
if [ "$memory_jobs" -ge 1 ] && [ "$memory_jobs" -lt "$jobs" ]; then jobs=$memory_jobs; fi

clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
stages=() stage="" stage_start=0
end_stage() {
    [ -n "$stage" ] && stages+=("$(printf '%6s  %s' "$(clock $((SECONDS - stage_start)))" "$stage")")
    stage=""
}
step() {
    end_stage
    stage=$1 stage_start=$SECONDS
    printf '\n==> %s\n' "$1"
}
report() {
    local status=$?
    end_stage
    printf '\n==> Time per stage\n'
    printf '%s\n' "${stages[@]}"
    printf '%6s  total\n' "$(clock "$SECONDS")"
    exit "$status"
}
trap report EXIT

# A clean clone's build trees are dropped once their tests have run, so they never hold the disk
# at once.
drop_in_ci() { if [[ "${CI:-}" == true ]]; then rm -rf "$1"; fi; }

step "Installing missing packages"
tools/install-deps.sh

step "Sanitizer build (ASan + UBSan), warnings as errors, benchmarks built"
tools/build.sh ci

step "Every source file compiles alone, with the includes it names"
# The ci build compiles each folder's files in batches, where a file can lean on what an earlier
# file of its batch included; the dev and release builds compile it alone and would stop there.
tools/check-includes.sh build/ci

# The ci test preset points the session and system buses at nothing, so a test reaches only the
# services it starts itself (tools/e2e-harness.sh, tools/keyring-test.sh, tools/zeroconf-hosts.sh),
# and it sets the sanitizer options. The leak checker does not follow __tls_get_addr
# (intercept_tls_get_addr=0): its bookkeeping of dynamically loaded libraries' thread-local blocks
# breaks on this glibc (its tracer crashes on libjpeg's block after a JPEG is encoded), and
# nothing of ours lives in those blocks.
step "All tests (unit, integration, e2e) in UTC"
# Every test runs once and a failure fails the run; only the desktop walks that drive the real
# program with the pointer (label pointer-walk, Tests/e2e/CMakeLists.txt) get a second run, since
# a pointer gesture can land while a loaded machine has not yet drawn what it aims at.
status=0
TZ=UTC ctest --preset ci -j "$jobs" -LE pointer-walk || status=$?
TZ=UTC ctest --preset ci -j "$jobs" -L pointer-walk --repeat until-pass:2 || status=$?
[ "$status" -eq 0 ]

step "Unit and integration tests in Asia/Seoul, their cases shuffled"
# Each unit- and integration-test program runs its cases in an order shuffled by one seed for the
# whole run, and the same seed deals a sharded program's cases to its shards afresh
# (tools/run-test-shard.sh): every run puts each case beside other neighbours in its process, so a
# case that leans on what another left behind fails here, whichever shard the two fell to before.
# The seed printed runs those shards in that order again (GTEST_RANDOM_SEED=<seed> tools/test.sh,
# or GTEST_RANDOM_SEED=<seed> ctest --preset ci -R <shard>). The package's check has no cases to
# shuffle and ran above.
seed=${GTEST_RANDOM_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}
echo "Unit and integration test cases shuffled with GTEST_RANDOM_SEED=$seed"
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
TZ=Asia/Seoul ctest --preset ci -L unit -j "$jobs"
TZ=Asia/Seoul ctest --preset ci -L integration -E 'DebianPackage' -j "$jobs"
unset GTEST_SHUFFLE GTEST_RANDOM_SEED
drop_in_ci build/ci

step "Fuzz targets (clang + libFuzzer)"
tools/build.sh fuzz

step "Fuzz smoke run, from Fuzz/corpus"
tools/fuzz-smoke.sh build/fuzz/Fuzz "${FUZZ_SECONDS:-5}"
drop_in_ci build/fuzz
