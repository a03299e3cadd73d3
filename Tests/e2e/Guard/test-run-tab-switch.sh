#!/usr/bin/env bash
# A test run touches nothing of the user's browsers. The home holds Chrome, Chromium and Firefox
# with the user's own host manifests (Chrome's reads exactly as the test run's own would) and
# another program's, and Brave without any. A test run whose suite holds tab reading on starts
# reading tabs, yet makes its host known to no browser; the switch turned off in the run stops the
# reading, yet takes no manifest away. After the run's end every file and folder of the home is
# as it was, the suite's own folder left out.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"
suite=e2e.tabswitch

host="$(cd "$(dirname "$program")" && pwd)/kettlemoor-tab-host"
name=com.marlo.kettlemoor.tabs
chrome="$XDG_CONFIG_HOME/google-chrome" chromium="$XDG_CONFIG_HOME/chromium" mozilla="$home/.mozilla"
mkdir -p "$chrome/Default" "$chrome/NativeMessagingHosts" "$chromium/NativeMessagingHosts" \
    "$mozilla/firefox/e2e.default" "$mozilla/native-messaging-hosts" "$XDG_CONFIG_HOME/BraveSoftware/Brave-Browser"
echo '{"extensions":{"settings":{}}}' >"$chrome/Default/Preferences"
# manifest FILE PATH KEY ALLOWED: a host manifest as the program writes one.
manifest() {
    python3 - "$@" <<'PY'
import json, sys
file, path, key, allowed = sys.argv[1:]
text = {"name": "com.marlo.kettlemoor.tabs",
        "description": "Lets Kettlemoor's distraction guard read, show and close tabs",
        "path": path, "type": "stdio", key: [allowed]}
open(file, "w").write(json.dumps(text, indent=2, sort_keys=True) + "\n")
PY
}
origin="chrome-extension://oacipofeijpoealpnabkjonomgfolomf/"
manifest "$chrome/NativeMessagingHosts/$name.json" "$host" allowed_origins "$origin"
manifest "$chromium/NativeMessagingHosts/$name.json" /usr/lib/kettlemoor/kettlemoor-tab-host allowed_origins "$origin"
manifest "$mozilla/native-messaging-hosts/$name.json" /usr/lib/kettlemoor/kettlemoor-tab-host \
    allowed_extensions tabs@kettlemoor.marlo.com
echo '{"name": "org.example.other", "path": "/usr/bin/other", "type": "stdio"}' \
    >"$chromium/NativeMessagingHosts/org.example.other.json"
printf '[Profile0]\nName=default\nIsRelative=1\nPath=e2e.default\nDefault=1\n' >"$mozilla/firefox/profiles.ini"
python3 - "$(suite_folder "$suite")/$suite.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.tabs": True}, f, fmt=plistlib.FMT_BINARY)
PY

echo 'export EDITOR=vi' >"$home/.profile"
# Every file and folder of the home with the hash of each file's bytes, the suite's own folder and
# the walk's own logs and shots at the top of the home left out.
snapshot() {
    (cd "$home" && find . -path ./data/Kettlemoor-suites -prune -o -printf '%y %p\n' |
        grep -Ev '^f \./[^/]+\.(png|log|end)$' | sort | while read -r kind path; do
        if [ "$kind" = f ]; then echo "$(sha256sum <"$path" | cut -d' ' -f1) $path"; else echo "$kind $path"; fi
    done)
}
before=$(snapshot)
changes() { diff <(echo "$before") <(snapshot) || true; }

# The guard's tab reader listens while tab reading is on, and only then.
socket="$XDG_RUNTIME_DIR/kettlemoor/tabs.sock"
start_by_character "$suite" || fail "the program shows no character"
for _ in $(seq 300); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "the test run does not read tabs though its suite holds tab reading on"
[ -z "$(changes)" ] || fail "the stored switch changed the user's home (- before, + after):
$(changes)"
echo "tab reading is on from the suite, and no browser's manifests changed"

why=$(open_dashboard "$log" "$bx" "$by" "설정") || fail "$why"
window=$(framed_window '^(브램블윅|Bramblewick)$') || fail "no dashboard window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The switch lies low on a long page: the wheel brings it to the window's middle, 40 points a
# notch. A loaded machine follows the wheel slowly, so each batch of notches is waited for until
# the page logs the switch where they put it, and none is on its way when the switch is pressed.
middle=$((Y + HEIGHT / 2))
near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }  # the page's fractions round either way
# guard_switch VALUE: the guard card's switch "브라우저 탭 보기" in that state on the page last
# logged, as "x y" (its middle); nothing if none. The day record's switch of the same setting lies
# below it, disabled while the day record is off.
guard_switch() {
    awk -v value="$1" '
        $0 == "QA dash page" { found = "" }
        index($0, "QA dash button ") == 1 && found == "" {
            label = $0
            sub(/^QA dash button [^ ]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", label)
            if (label == "브라우저 탭 보기" && $8 == value) found = int($4 + $6 / 2) " " int($5 + $7 / 2)
        }
        END { if (found != "") print found }' "$log"
}
# wait_guard_switch VALUE: waits up to 10 s for guard_switch VALUE and prints it.
wait_guard_switch() { said_within 10 guard_switch "$1"; }
switch_y() { wait_guard_switch 1 | awk '{print $2}' || true; }
y=$(switch_y)
[ -n "$y" ] || fail "the settings page shows no \"브라우저 탭 보기\" turned on"
while [ $((y > middle ? y - middle : middle - y)) -ge 40 ]; do
    notches=$(((y > middle ? y - middle : middle - y) / 40))
    [ "$notches" -le 20 ] || notches=20
    if [ "$y" -gt "$middle" ]; then button=5 want=$((y - 40 * notches)); else button=4 want=$((y + 40 * notches)); fi
    xdotool mousemove $((X + 4)) "$middle" click --repeat "$notches" --delay 30 "$button"
    for _ in $(seq 600); do
        y=$(switch_y)
        [ -n "$y" ] && near "$y" "$want" && break
        sleep 0.1
    done
    [ -n "$y" ] && near "$y" "$want" || fail "the page did not follow the wheel: the switch is at ${y:-nowhere}, not $want"
done
at=$(wait_guard_switch 1) || fail "the guard's card shows no \"브라우저 탭 보기\" turned on"
# shellcheck disable=SC2086
xdotool mousemove $at
click_past_friend "$log" 3 0.3 0.3 || fail "every click on \"브라우저 탭 보기\" reached the cursor friend"
wait_guard_switch 0 >/dev/null || fail "\"브라우저 탭 보기\" did not turn off"
for _ in $(seq 300); do [ -S "$socket" ] || break; sleep 0.1; done
[ ! -S "$socket" ] || fail "the tab reader still listens after the switch was turned off"
echo "the switch turned off in the run stops the tab reader"

stop_cleanly "$log" || fail "the program did not end in order"
[ -z "$(changes)" ] || fail "the test run changed the user's home (- before, + after):
$(changes)"
echo "every file of the home is as it was: $(echo "$before" | grep -c '^[0-9a-f]\{64\} ') files"
