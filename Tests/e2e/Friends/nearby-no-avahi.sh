#!/usr/bin/env bash
# On a desktop where no Avahi daemon runs (the test desktop has no system bus), the nearby page
# opened from the character's menu ("데스크톱 친구" > "친구" > "친구 추가…") shows "근처 친구 켜기"
# on (the user switched the friend link on before) and says that nobody on the same network can be
# found and this computer cannot be seen; switched off, it still says so.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/../wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
pids=()
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
note="이 컴퓨터에서 Avahi(mDNS) 서비스가 돌고 있지 않아서, 켜 두어도 같은 네트워크의 친구를 찾을 수 없고 이 컴퓨터도 보이지 않아요. avahi-daemon이 돌면 찾을 수 있어요."

# shows_note: fails unless the nearby page last logged shows the note inside the page's window.
shows_note() {
    local at
    # The page logs itself again once its window is in its place (5 s at most).
    for _ in $(seq 25); do
        at=$(wait_page_text nearby "$log" "$note") || fail "the nearby page does not say that nobody can be found"
        [ "$(wc -l <<<"$at")" -eq 1 ] || fail "the nearby page says it $(wc -l <<<"$at") times"
        read -r nx ny nw nh <<<"$at"
        [ "$nx" -ge "$X" ] && [ "$ny" -ge "$Y" ] && [ $((nx + nw)) -le $((X + WIDTH)) ] && [ $((ny + nh)) -le $((Y + HEIGHT)) ] &&
            return 0
        sleep 0.2
    done
    fail "the note at $at lies outside the page's window at $X,$Y ${WIDTH}x$HEIGHT"
}

python3 - "$(suite_folder e2e.nearby)/e2e.nearby.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"social.on": True}, f, fmt=plistlib.FMT_BINARY)
PY
start_by_character e2e.nearby || fail "the program shows no character"
menu_pick "$log" "$bx" "$by" "데스크톱 친구" "친구" "친구 추가…" ||
    fail "the character's menu has no \"데스크톱 친구\" > \"친구\" > \"친구 추가…\""
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^근처 친구$' 2>/dev/null | sed -n 1p || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "\"친구 추가…\" opened no nearby page"
# The window manager puts the window in its place (two looks a fifth of a second apart agree, 5 s
# at most); the page logs itself there again.
place="" before=""
for _ in $(seq 25); do
    place=$(xdotool getwindowgeometry --shell "$window")
    [ "$place" = "$before" ] && break
    before=$place
    sleep 0.2
done
eval "$place"
shows_note
wait_page_button nearby "$log" "근처 친구 켜기" 1 >/dev/null || fail "the nearby page does not show \"근처 친구 켜기\" on"
echo "with the friend link on, the page says that nobody can be found without Avahi"

switch=$(settled_page_button nearby "$log" "근처 친구 켜기" 1) || fail "the \"근처 친구 켜기\" switch went away"
# shellcheck disable=SC2086
xdotool mousemove $switch click 1
off=""
for _ in $(seq 100); do [ -n "$(page_button nearby "$log" "근처 친구 켜기" 0)" ] && off=1 && break; sleep 0.1; done
[ -n "$off" ] || fail "\"근처 친구 켜기\" did not turn off"
shows_note
echo "switched off, the page still says that nobody can be found without Avahi"
kill -0 "$pid" 2>/dev/null || fail "the program ended once the friend link was switched off"
stop_cleanly "$log"
