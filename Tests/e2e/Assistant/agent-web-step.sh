#!/usr/bin/env bash
# The agent's web step in the running program, with its real on-screen browser. Stored settings
# give the assistant the user's Claude Code (a stand-in in ~/.local/bin, Tests/e2e/Assistant/claude-shopper.py,
# that sends the web tool calls a model would) and the agent turned on. The chat is opened from
# the character's menu (설정 열기 > AI 비서) and asked to put an umbrella from a shop served on
# 127.0.0.1 in the cart. The run opens the shop in the browser; its "장바구니 담기" needs the
# owner, so the chat shows a card. "브라우저 보기" brings the browser window, built hidden, to the
# front; the card's "누르기" clicks the button, and the shop receives the cart's form. The checkout
# page the run opens next is handed to the owner: its pay button is never pressed. Quitting then
# ends the program with status 0; with E2E_WEB_STEP_END=display the X server goes instead, as at
# the end of a session, and the program ends by itself in the same order, its state saved.
set -euo pipefail
program=$1
probe=$2
keymap=$3
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pids=()
pid=""
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
# Qt WebEngine's own code frees some objects with a sized delete of another size; the sanitized
# builds would stop at that inside the engine, which is not ours to mend.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0"; fi
fail() {
    echo "$1"
    tail -n 60 "$log"
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        echo "the program ended, with status $status"
    fi
    echo "--- the stand-in's log:"
    cat "$bin/claude.log" 2>/dev/null || true
    echo "--- the shop's log:"
    cat "$home/shop.log"
    exit 1
}

. "$(dirname "$0")/web-errand.sh"
start_shop || fail "the shop did not start"
ask_errand e2e.web "$keymap" || fail "the errand was not asked"

browser_windows() { xdotool search --onlyvisible --name ' 쓰는 중$' 2>/dev/null || true; }
wait_for "$home/shop.log" '^GET /shop.html' 60 || fail "the run never opened the shop"
approve=""
for _ in $(seq 300); do approve=$(dash_button "$log" "누르기") && [ -n "$approve" ] && break; sleep 0.1; done
[ -n "$approve" ] || fail "no card with \"누르기\" for the cart button"
echo "the run opened the shop and asks before pressing \"장바구니 담기\""
[ -z "$(browser_windows)" ] || fail "the agent's browser is on the screen before anyone asked for it"

# "브라우저 보기" brings the agent's browser before the owner.
click_dash_button "$log" "브라우저 보기" || fail "the chat shows no \"브라우저 보기\" while the run waits"
window=""
for _ in $(seq 100); do window=$(browser_windows) && [ -n "$window" ] && break; sleep 0.1; done
[ -n "$window" ] || fail "\"브라우저 보기\" showed no browser window"
for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$window" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the browser window is shown but not in front"
echo "\"브라우저 보기\" brought \"$(xdotool getwindowname "$window")\" to the front"
# With its bar at the bottom ("내가 할게") on the screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
[ $((X + WIDTH)) -le "$screen_width" ] && [ $((Y + HEIGHT)) -le "$screen_height" ] ||
    fail "the browser window (${WIDTH}x$HEIGHT at $X,$Y) runs off the ${screen_width}x$screen_height screen"
grep -q '^POST' "$home/shop.log" && fail "the cart was posted before the card was approved"

# The card's button carries the click out on the page.
xdotool windowactivate --sync "$dashboard"
approve=$(settled_dash_button "$log" "누르기")
# The window manager raises the dashboard over the browser in its own time, and a click while the
# browser still lies over the button goes to the browser: the click waits until the window
# manager's stacking order has the dashboard above the browser.
dashboard_above_browser() {
    local at=0 d=-1 b=-1 id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g'); do
        at=$((at + 1))
        [ $((id)) -eq "$dashboard" ] && d=$at
        [ $((id)) -eq "$window" ] && b=$at
    done
    [ "$d" -gt "$b" ]
}
for _ in $(seq 50); do
    dashboard_above_browser && break
    xdotool windowactivate "$dashboard"
    sleep 0.1
done
dashboard_above_browser || fail "the browser stays above the dashboard and its card"
# shellcheck disable=SC2086
xdotool mousemove $approve click 1
wait_for "$home/shop.log" '^POST /cart item=umbrella' 30 || fail "approving the card did not post the cart"
# The agent's own record has the card carried out.
wait_for "$XDG_DATA_HOME/Kettlemoor-suites/e2e.web/Agent/actions.jsonl" '"state":"done","summary":"'"'"'장바구니 담기'"'"' 눌렀어요".*"type":"web_step"' ||
    fail "the agent's record has no web step done"
echo "approved, the cart button was pressed: $(grep '^POST /cart' "$home/shop.log")"

# The checkout page is handed over: the run ends there, the browser comes before the owner again
# with the page, and its pay button stays unpressed.
wait_for "$home/shop.log" '^GET /checkout' 30 || fail "the run never opened the checkout page"
for _ in $(seq 300); do [ -z "$(dash_button "$log" "멈추기")" ] && break; sleep 0.1; done
[ -z "$(dash_button "$log" "멈추기")" ] || fail "the run went on at the checkout page"
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the checkout page was not handed to the owner"
sleep 2
grep -q '^POST /pay' "$home/shop.log" && fail "the pay button of the checkout page was pressed"
echo "the checkout page was handed over and its pay button left alone"

if [ "${E2E_WEB_STEP_END:-quit}" = display ]; then
    # The session ends while the browser lies before the owner: the X server goes, no signal comes.
    end_session "$log" || fail "the program did not end in order"
    grep -q '"type":"web_step"' "$XDG_DATA_HOME/Kettlemoor-suites/e2e.web/Agent/actions.jsonl" ||
        fail "the agent's record lost the web step"
    echo "the program ended by itself with status 0 after the X server went, its settings written"
    exit 0
fi
# Quitting after the browser was used ends the program cleanly: the browser goes before the
# application does.
stop_cleanly "$log" || fail "the program did not quit cleanly after the web step"
echo "the program quit with status 0 after the web step"
