#!/usr/bin/env bash
# Chromium in a window of its own, with our extension loaded, and the guard started from stored
# settings with tab reading on: the user's own program has made its host known to the browser (a
# test run leaves that to the user's program), the guard of a test run reads the front tab (a page of "localhost" is on the focus list, one of 127.0.0.1 on the drift list) and
# its card names the focus tab. The card's "돌아가기" brings that tab back to the front. Started
# again with the cat's paw allowed, the guard closes the drifting tab itself. Without chromium the
# test is skipped.
set -euo pipefail
. "$(dirname "$0")/../wait-for.sh"
command -v chromium >/dev/null || { echo "no chromium here"; exit 77; }
program=$1
extension=$(cd "$(dirname "$0")/../../../Resources/BrowserTabs" && pwd)
home=$(mktemp -d)
pids=()
program_pid=""
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; remove_tree "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor" "$XDG_DATA_HOME/Kettlemoor" "$home/www"
# The browser's folder under the config folder tells the program which browser to install for.
profile="$XDG_CONFIG_HOME/chromium"
mkdir -p "$profile"
manifest="$profile/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json"

for page in Work Play; do
    printf '<!doctype html><title>%s page</title><p>%s</p>\n' "$page" "$page" >"$home/www/${page,,}.html"
done
python3 -u -m http.server --bind 127.0.0.1 --directory "$home/www" 0 >"$home/http.log" 2>&1 &
pids+=($!)
wait_for "$home/http.log" 'port [0-9]'
port=$(grep -o 'port [0-9]*' "$home/http.log" | sed -n 1p | awk '{print $2}')
work="http://localhost:$port/work.html"
play="http://127.0.0.1:$port/play.html"

# settings PAW: the guard on all day, one drift block enough for a nudge, tab reading on, and the
# cat with its paw when PAW is 1.
settings() {
    python3 - "$(suite_folder e2e.tabs)/e2e.tabs.plist" "$1" <<'PY'
import json, plistlib, sys
paw = sys.argv[2] == "1"
lists = {"focus": ["localhost"], "drift": ["127.0.0.1"], "corrections": []}
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.needed": 1, "drift.tabs": True,
                   "drift.hours": b'{"start":0,"end":0,"weekdaysOnly":false}',
                   "drift.lists": json.dumps(lists).encode(),
                   "drift.cat": paw, "drift.paw": paw, "drift.pawSeconds": 2.0}, f, fmt=plistlib.FMT_BINARY)
PY
}

# start_program LOG: the program from the stored settings, with the test run's 2-second blocks.
start_program() {
    "$program" --qa-defaults e2e.tabs --qa-drift-block 2 >"$home/out.log" 2>"$1" &
    program_pid=$! program_log=$1
    pids+=("$program_pid")
}

stop_program() {
    local status=0
    kill "$program_pid"
    wait "$program_pid" || status=$?
    ended_well "$status" "$program_log" "after SIGTERM" || { tail -n 40 "$program_log"; exit 1; }
}

# guard_read_tab_of HOST: waits until the guard's log holds a block whose top site is HOST, which
# only a tab read gives.
guard_read_tab_of() {
    local log="$XDG_DATA_HOME/Kettlemoor-suites/e2e.tabs/Drift.json"
    for _ in $(seq 300); do
        [ -f "$log" ] && python3 - "$log" "$1" <<'PY' && return 0
import json, sys
blocks = json.load(open(sys.argv[1])).get("blocks", [])
sys.exit(0 if any(b.get("top") == sys.argv[2] for b in blocks) else 1)
PY
        sleep 0.1
    done
    echo "the guard never logged a block at $1:"
    cat "$log" 2>/dev/null || true
    return 1
}

# The browser's window and its debugging port.
browser_window() { xdotool search --classname '^chromium' 2>/dev/null | while read -r w; do
    xdotool getwindowname "$w" | grep ' - Chromium$' >/dev/null && echo "$w"; done | sed -n 1p; }
front_title() { xdotool getwindowname "$window"; }
# debug PATH [CURL OPTIONS...]: a request to the browser's debugging port.
debug() { curl -sf "${@:2}" "http://127.0.0.1:$(head -n 1 "$profile/DevToolsActivePort")$1"; }
pages() { debug /json/list; }
tab_id() { pages | python3 -c 'import json, sys; print(next(t["id"] for t in json.load(sys.stdin) if t["url"] == sys.argv[1]))' "$1"; }
# wait_title TITLE: waits up to 10 s for the browser window to show TITLE.
wait_title() {
    for _ in $(seq 100); do [ "$(front_title)" = "$1 - Chromium" ] && return 0; sleep 0.1; done
    echo "the browser shows \"$(front_title)\", not \"$1\""
    return 1
}
# click_card_button LOG LABEL: clicks the middle of the last button of that label the card logged.
click_card_button() {
    local at
    at=$(page_button "drift card" "$1" "$2")
    [ -n "$at" ] || { echo "no card button \"$2\" in $1"; cat "$1"; return 1; }
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
}

# The user's own program first, with tab reading on, so that its host is installed before the
# browser looks for it.
python3 - "$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.tabs": True}, f, fmt=plistlib.FMT_BINARY)
PY
"$program" >"$home/own.out" 2>"$home/own.log" &
program_pid=$! program_log="$home/own.log"
pids+=("$program_pid")
for _ in $(seq 300); do [ -f "$manifest" ] && break; sleep 0.1; done
[ -f "$manifest" ] || { find "$XDG_CONFIG_HOME"; echo "the host was not installed for chromium"; exit 1; }
grep -q '"chrome-extension://oacipofeijpoealpnabkjonomgfolomf/"' "$manifest" || { cat "$manifest"; exit 1; }
stop_program

settings 0
start_program "$home/err1.log"
wait_for "$home/err1.log" '^QA drift card none' 30

browser=(chromium --no-first-run --no-default-browser-check --disable-gpu --password-store=basic
    --remote-debugging-port=0 --user-data-dir="$profile" --load-extension="$extension"
    "--window-position=0,0" "--window-size=1000,700")
# Chromium's sandbox refuses to run as root.
[ "$(id -u)" = 0 ] && browser+=(--no-sandbox)
"${browser[@]}" "$work" >"$home/chromium.log" 2>&1 &
pids+=($!)
# A search can miss every window while the browser's windows come and go: the one found is kept.
window=""
for _ in $(seq 600); do
    window=$(browser_window) || true
    [ -n "$window" ] && [ -f "$profile/DevToolsActivePort" ] && break
    sleep 0.1
done
[ -n "$window" ] || { xwininfo -root -tree | grep -i chrom; echo "no browser window"; exit 1; }
xdotool windowactivate --sync "$window"
wait_title "Work page"

# The guard reads the focus tab through the extension, then the drifting tab opened beside it.
guard_read_tab_of localhost
debug "/json/new?$play" -X PUT >/dev/null
wait_title "Play page"
wait_for "$home/err1.log" '^QA drift card nudge(back: "localhost")' 30
guard_read_tab_of 127.0.0.1
wait_for "$home/err1.log" '^QA drift card button .* 돌아가기$'
click_card_button "$home/err1.log" "돌아가기"
wait_title "Work page"
wait_for "$home/err1.log" '^QA drift card none'
pages | grep "\"url\": \"$play\"" >/dev/null || { pages; echo "going back closed the drifting tab"; exit 1; }
echo "the card brought the focus tab back"

# Again with the paw allowed: the cat is not caught, so its paw closes the drifting tab.
stop_program
settings 1
rm -f "$XDG_DATA_HOME/Kettlemoor-suites/e2e.tabs/Drift.json"
start_program "$home/err2.log"
xdotool mousemove 600 500  # input, so the guard does not take the user for away
guard_read_tab_of localhost
debug "/json/activate/$(tab_id "$play")" >/dev/null
wait_title "Play page"
wait_for "$home/err2.log" '^QA drift pawUp true' 30
wait_for "$home/err2.log" '^QA drift card closed(what: "127.0.0.1", back: "localhost")' 20
wait_title "Work page"
if pages | grep "\"url\": \"$play\"" >/dev/null; then pages; echo "the drifting tab is still open"; exit 1; fi
pages | grep "\"url\": \"$work\"" >/dev/null || { pages; echo "the focus tab went too"; exit 1; }
stop_program
echo "the guard read the tabs, brought the focus tab back and closed the drifting one"
