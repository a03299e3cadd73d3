#!/usr/bin/env bash
# Runs one shard of a GoogleTest program: the cases matching the filter whose names, hashed with
# the seed, fall to this shard. The seed is GTEST_RANDOM_SEED (0 when unset), the one that also
# shuffles the cases' order, so every shuffled run puts each case beside new neighbours in its
# process, and the same seed deals the same shards again.
#   run-test-shard.sh <shards> <index> <program> <filter>
set -euo pipefail
shards=$1 shard=$2 program=$3 filter=$4
seed=${GTEST_RANDOM_SEED:-0}
# The listing names a suite at the start of a line ("Suite." or "Suite/Kind.  # TypeParam = ...")
# and each of its cases indented under it ("  Case" or "  Case/0  # GetParam() = ...").
cases=$("$program" --gtest_list_tests --gtest_filter="$filter" | awk -v seed="$seed" -v shards="$shards" -v shard="$shard" '
BEGIN { for (i = 1; i < 128; i++) code[sprintf("%c", i)] = i }
/^[^ ]/ { suite = $1; next }
NF {
  name = suite $1
  h = seed
  for (i = 1; i <= length(name); i++) h = (h * 31 + code[substr(name, i, 1)]) % 2147483647
  if (h % shards == shard) printf "%s%s", (n++ ? ":" : ""), name
}')
if [ -z "$cases" ]; then
    echo "No case of $program falls to shard $shard of $shards with seed $seed."
    exit 0
fi
# The seed that dealt the shard, so that the same shard can be run again.
echo "Shard $shard of $shards of $program, its cases dealt with GTEST_RANDOM_SEED=$seed."
exec "$program" --gtest_filter="$cases"
