#!/usr/bin/env bash
# 더보기 ▸ 업데이트 확인 with no update server reachable: the dashboard turns to its settings page
# there, at the update card, so the check's answer ("업데이트 서버에 연결하지 못했어요.") and the
# card's own "업데이트 확인" stand inside the window, drawn, where the user looks, instead of at the
# foot of the long page.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=ko LANG=C.UTF-8
# Every https request goes through a proxy nobody listens at: the update site cannot be reached.
export https_proxy=http://127.0.0.1:1 HTTPS_PROXY=http://127.0.0.1:1
unset no_proxy NO_PROXY
log="$home/err.log"
pids=()
fail() { echo "$1"; grep -v '^QA dash \(button\|text\)' "$log" | tail -n 40; exit 1; }
answer="업데이트 서버에 연결하지 못했어요."

start_by_character e2e.updatecheck || fail "the program shows no character"
why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
shown=$(menus_shown "$log")
click_dash_button "$log" "더보기" || fail "the dashboard shows no \"더보기\""
window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null | sed -n 1p || true)
[ -n "$window" ] || fail "no dashboard window"
at=$(menu_row "$log" "업데이트 확인" "$shown") || fail "$at"
# shellcheck disable=SC2086
hover_at $at
xdotool click 1
echo "chose 더보기 ▸ 업데이트 확인"

wait_page_text dash "$log" "$answer" 30 >/dev/null ||
    fail "the check did not answer \"$answer\" on the page; it shows: $(awk '$0 == "QA dash page" {n = 0} /^QA dash text/ {l[++n] = $0} END {for (i = 1; i <= n; i++) print l[i]}' "$log")"
# The page comes to the card a moment after it shows, and logs itself there again: where the
# answer stands once the page has logged it inside the window (10 s at most; a loaded machine
# scrolls late), or where it stayed.
eval "$(xdotool getwindowgeometry --shell "$window")"
within() { [ "$2" -ge "$Y" ] && [ $(($2 + $4)) -le $((Y + HEIGHT)) ] && [ "$1" -ge "$X" ] && [ $(($1 + $3)) -le $((X + WIDTH)) ]; }
for _ in $(seq 50); do
    read -r tx ty tw th < <(page_texts dash "$log" "$answer" | tail -n 1)
    within "$tx" "$ty" "$tw" "$th" && break
    sleep 0.2
done
read -r cx cy cw ch < <(page_button_box dash "$log" "업데이트 확인")
within "$tx" "$ty" "$tw" "$th" ||
    fail "the answer at $tx,$ty (${tw}x$th) lies outside the window at $X,$Y (${WIDTH}x$HEIGHT)"
within "$cx" "$cy" "$cw" "$ch" || fail "the card's \"업데이트 확인\" at $cx,$cy lies outside the window"
echo "the answer at $tx,$ty stands inside the window at $X,$Y (${WIDTH}x$HEIGHT)"

# Drawn there: the answer's box holds the text's strokes over the card, not a bare card.
xdotool mousemove $((X + 4)) $((Y + HEIGHT / 2))
settled_shot "$home/answer.png" "$tx" "$ty" "$tw" "$th"
bands=$("$probe" rows "$home/answer.png" "$tx" "$ty" "$tw" "$th" | wc -l)
colours=$("$probe" colours "$home/answer.png" "$tx" "$ty" "$tw" "$th")
[ "$bands" -ge 1 ] && [ "$colours" -ge 3 ] ||
    fail "the answer's box at $tx,$ty holds no text in the screenshot ($bands bands, $colours colours)"
stop_cleanly "$log"
echo "the update check's answer shows where the user looks"
