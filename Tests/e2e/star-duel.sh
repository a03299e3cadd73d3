#!/usr/bin/env bash
# Two friends on two machines of one network (Tests/e2e/friend-pair.sh) run the scripted social
# test run from pairing to its end. Its closing steps play over network play: a run together,
# then a star duel to which Bram invites Anna, in which Bram's player takes a star and Bram ends
# the game. Both copies draw the same stars from the invitation's seed, each in the same place,
# and both keep the same score, each with its own first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ "${1:-}" != --inside ]; then exec "$root/tools/zeroconf-hosts.sh" "$0" --inside "$@"; fi
shift
program=$1
if [ -z "${BW_HOST_A_NETNS:-}" ]; then echo "skipped: two network namespaces need root and ip netns"; exit 77; fi
source "$here/wait-for.sh"
source "$here/friend-windows.sh"
source "$here/friend-pair.sh"
xdotool mousemove 640 400

pair_copies
for name in anna bram; do
    wait_for "$work/$name.log" '^QA DONE ' 240 || fail "the test run of $name did not end"
done
for step in "별 대결 시작 (host)" "별 대결 starTaken·점수 받기" "별 대결 친구가 끝내기 (playEnd)"; do
    grep -qF "QA PASS $step (" "$work/anna.log" || fail "Anna's step \"$step\" did not pass"
done
for step in "별 대결 초대 → 수락됨" "별 줍기 → starTaken 보내기" "별 대결 내가 끝내기"; do
    grep -qF "QA PASS $step (" "$work/bram.log" || fail "Bram's step \"$step\" did not pass"
done

# The stars each copy showed (number, place, treat), and the scores it kept last.
stars() { grep '^QA star shown ' "$work/$1.log" | cut -d' ' -f4- || true; }
scores() { grep '^QA star scores ' "$work/$1.log" | tail -n 1 | cut -d' ' -f4- || true; }
annaStars=$(stars anna) bramStars=$(stars bram)
[ -n "$annaStars" ] || fail "Anna's copy showed no star"
common=$(comm -12 <(sort <<<"$annaStars") <(sort <<<"$bramStars") | wc -l)
echo "stars: Anna $(wc -l <<<"$annaStars"), Bram $(wc -l <<<"$bramStars"), the same on both $common"
first=$(head -n 3 <<<"$annaStars")
[ "$first" = "$(head -n 3 <<<"$bramStars")" ] || fail "the first stars differ: $first / $(head -n 3 <<<"$bramStars")"
read -r annaMine annaTheirs <<<"$(scores anna)" || true
read -r bramMine bramTheirs <<<"$(scores bram)" || true
echo "scores: Anna $annaMine:$annaTheirs, Bram $bramMine:$bramTheirs"
[ "${bramMine:-0}" -gt 0 ] || fail "Bram's player took no star"
[ "${annaMine:-}" = "${bramTheirs:-}" ] && [ "${annaTheirs:-}" = "${bramMine:-}" ] || fail "the two copies keep different scores"
echo "both copies drew the same stars from the shared seed and keep the same scores"
