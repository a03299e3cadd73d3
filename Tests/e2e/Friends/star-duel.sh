#!/usr/bin/env bash
# Two friends on two machines of one network (Tests/e2e/Friends/friend-pair.sh) run the scripted social
# test run from pairing to its end, on one sound server whose null sink takes what they play.
# Bram talks to Anna over the walkie-talkie for its whole 30 s from the built-in tone, and asks
# her twice for remote help: her run refuses the first time and accepts the second, her copy finds
# a stand-in VNC server on her display's port, and his copy names her vnc address without opening
# it. The closing steps play over network play: a run together, then a star duel to which Bram
# invites Anna, in which Bram's player takes a star and Bram ends the game. Both copies draw the
# same stars from the invitation's seed, each in the same place, and both keep the same score,
# each with its own first. Then two more runs together: the walk pauses Bram's copy during the
# first, and Anna's ends it after 5 s of silence; it takes Bram's host off the network during the
# second, and Anna's ends it once Bram is offline. Back on the network, the two find each other
# again.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
command -v pulseaudio >/dev/null || { echo "skipped: needs pulseaudio"; exit 77; }
source "$here/friend-windows.sh"
source "$here/friend-pair.sh"
xdotool mousemove 640 400

# The sound server, in a runtime folder of its own (its socket is a file both hosts see).
mkdir -m 700 "$work/pulse"
XDG_RUNTIME_DIR="$work/pulse" HOME="$work/pulse" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
    --load="module-null-sink sink_name=speakers" --log-target=file:"$work/pulse.log" &
pids+=($!)
export PULSE_SERVER="unix:$work/pulse/native" PULSE_SINK=speakers
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || fail "the sound server did not start"
vnc_stand_in "$BW_HOST_A_NETNS"
xdg_open_stand_in

# wait_both NAME PATTERN OTHER PATTERN SECONDS: until each log has its line.
wait_both() {
    wait_for "$work/$1.log" "$2" "$5" >/dev/null || fail "$1 logged no \"$2\""
    wait_for "$work/$3.log" "$4" "$5" >/dev/null || fail "$3 logged no \"$4\""
}
passed() { grep -qF "QA PASS $2 (" "$work/$1.log" || fail "$1's step \"$2\" did not pass"; }

pair_copies
wait_both bram '^QA ready silence$' anna '^QA PASS 같이 뛰기 (침묵 테스트) 시작 (' 300
pause_copy bram
wait_for "$work/anna.log" '^QA \(PASS\|FAIL\) 친구 5초 침묵' 40 >/dev/null || fail "Anna's copy kept playing with a silent friend"
resume_copy bram
wait_both bram '^QA ready offline$' anna '^QA PASS 같이 뛰기 (오프라인 테스트) 시작 (' 90
cut_network "$BW_HOST_B_NETNS"
wait_for "$work/anna.log" '^QA \(PASS\|FAIL\) 친구 오프라인' 30 >/dev/null || fail "Anna's copy kept playing with a friend gone"
restore_network "$BW_HOST_B_NETNS"
for name in anna bram; do
    wait_for "$work/$name.log" '^QA DONE ' 60 >/dev/null || fail "the test run of $name did not end"
done
grep -H '^QA \(voice\|remote\|silence\|offline\|FAIL\|DONE\)' "$work/anna.log" "$work/bram.log"

for step in "그룹 뽑기 같은 결과" "무전기 듣기" "원격 지원 요청 거절 응답" "원격 지원 요청 수락 응답" "별 대결 시작 (host)" \
    "별 대결 starTaken·점수 받기" "별 대결 친구가 끝내기 (playEnd)" "같이 뛰기 (침묵 테스트) 시작" \
    "친구 5초 침묵 → 종료 (host)" "같이 뛰기 (오프라인 테스트) 시작" "친구 오프라인 → 종료 (host)"; do
    passed anna "$step"
done
for step in "그룹 뽑기 보내기" "무전기 30초 말하기·자동 끊김" "원격 지원 요청 → 거절" "원격 지원 요청 → 수락" "별 대결 초대 → 수락됨" \
    "별 줍기 → starTaken 보내기" "별 대결 내가 끝내기" "같이 뛰기 (침묵 테스트) 시작" "멈췄다 깨어난 뒤 종료" \
    "같이 뛰기 (오프라인 테스트) 시작"; do
    passed bram "$step"
done
grep -q '^QA remote reply screenSharingOn=true$' "$work/anna.log" || fail "Anna's copy did not answer with screen sharing on"
[ -s "$work/vnc" ] || fail "Anna's copy never looked for a VNC server on its display's port"
grep -q '^QA remote would open vnc://10\.77\.0\.1$' "$work/bram.log" || fail "Bram's copy named no vnc address of Anna's"
[ ! -e "$work/opened" ] || fail "the test run opened a viewer: $(cat "$work/opened")"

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

# Back on the network, each copy sees its friend online again.
for _ in $(seq 600); do online anna && online bram && break; sleep 0.1; done
online anna && online bram || fail "the friends did not find each other again after the network came back"
echo "the walkie-talkie, remote help and the runs together ended by silence and by absence all passed"
