#!/usr/bin/env bash
# One Esc on the guide sheet ("사용법 다시 보기" far down the settings page) closes only the sheet:
# the settings page stays, scrolled where it was, and shows again what it showed before the sheet
# came. Only the next Esc leaves the page.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
log="$home/err.log"
pids=()
fail() { echo "$1"; grep -v '^QA dash \(button\|text\)' "$log" | tail -n 40; exit 1; }

# shown_box LABEL: the box of that button on the page the dashboard last logged; nothing if none.
shown_box() { page_button_box dash "$log" "$1"; }

start_by_character e2e.guideescape || fail "the program shows no character"
open_dashboard "$log" "$bx" "$by" "설정" || fail "the settings page did not open"
window=$(xdotool search --onlyvisible --name '^브램블윅$' 2>/dev/null | sed -n 1p || true)
[ -n "$window" ] || fail "no dashboard window"
eval "$(xdotool getwindowgeometry --shell "$window")"
box=$(bring_dash_button "$log" "사용법 다시 보기") || fail "$box"
read -r px py pw ph <<<"$box"
echo "\"사용법 다시 보기\" stands at $px,$py"

# The pointer waits on the page's bare left margin for each shot, so no button is lit by it.
xdotool mousemove $((X + 4)) $((py + ph / 2))
settled_shot "$home/page.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
wait_dash_button "$log" "닫기" >/dev/null || fail "the guide sheet did not open"
xdotool mousemove $((X + 4)) $((py + ph / 2))
settled_shot "$home/guide.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
covered=$("$probe" differ "$home/page.png" "$home/guide.png" "$px" "$py" "$pw" "$ph")
[ "$covered" -gt 0 ] || fail "the guide sheet's backdrop did not cover the page"

[ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] || xdotool windowactivate --sync "$window"
xdotool key Escape
for _ in $(seq 50); do [ -z "$(shown_box "닫기")" ] && break; sleep 0.1; done
[ -z "$(shown_box "닫기")" ] || fail "Esc left the guide sheet up"
sleep 1
[ -n "$(shown_box "뒤로")" ] || fail "Esc on the guide sheet also left the settings page"
[ "$(shown_box "사용법 다시 보기")" = "$box" ] ||
    fail "the settings page moved: \"사용법 다시 보기\" is at $(shown_box "사용법 다시 보기"), was at $box"
"$probe" shot "$home/after.png"
changed=$("$probe" differ "$home/page.png" "$home/after.png" "$px" "$py" "$pw" "$ph")
[ "$changed" -eq 0 ] || fail "$changed pixels of \"사용법 다시 보기\" differ from before the guide"
echo "one Esc closed the guide and left the settings page where it was"

xdotool key Escape
for _ in $(seq 50); do [ -z "$(shown_box "사용법 다시 보기")" ] && break; sleep 0.1; done
[ -z "$(shown_box "사용법 다시 보기")" ] || fail "the next Esc did not leave the settings page"
echo "the next Esc left the settings page"
stop_cleanly "$log"
