#!/usr/bin/env bash
# The guard's card on the settings page, with tab reading stored on, says for each browser profile
# of the user where the tab extension stands: a Firefox ESR profile without it offers "계속 두기"
# and says that the press lets unsigned add-ons into that profile,
# a release Firefox profile and a Chromium profile say what the user must do. Nothing in a profile
# changes before the press; the press puts the add-on package into the ESR profile's extensions
# folder and the signature setting off into its user.js, leaving its prefs.js and the other
# profiles as they were, and the row then says the extension is in place. A second ESR profile
# whose user.js is a link into a folder that is gone offers no press, says why on its row, and
# keeps no add-on package.
set -euo pipefail
program=$1
probe=$2
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
python3 - "$(suite_folder e2e.tabext)/e2e.tabext.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.tabs": True}, f, fmt=plistlib.FMT_BINARY)
PY

firefox="$home/.mozilla/firefox"
esr="$firefox/e2e.default-esr" release="$firefox/e2e.release" linked="$firefox/e2e.linked-esr"
mkdir -p "$esr" "$release" "$linked" "$XDG_CONFIG_HOME/chromium/Default"
cat >"$firefox/profiles.ini" <<'INI'
[Profile2]
Name=linked
IsRelative=1
Path=e2e.linked-esr

[Profile1]
Name=release
IsRelative=1
Path=e2e.release

[Profile0]
Name=esr
IsRelative=1
Path=e2e.default-esr
Default=1

[General]
StartWithLastProfile=1
Version=2
INI
printf '[Compatibility]\nLastVersion=115.6.0_20231211000000/20231211000000\nLastPlatformDir=/usr/lib/firefox-esr\n' \
    >"$esr/compatibility.ini"
printf '[Compatibility]\nLastVersion=121.0_20231218000000/20231218000000\nLastPlatformDir=/usr/lib/firefox\n' \
    >"$release/compatibility.ini"
cp "$esr/compatibility.ini" "$linked/compatibility.ini"
# The user keeps user.js among dotfiles that are not there on this machine.
ln -s "$home/dotfiles/firefox/user.js" "$linked/user.js"
echo 'user_pref("browser.startup.page", 3);' >"$esr/prefs.js"
echo '{"extensions":{"settings":{}}}' >"$XDG_CONFIG_HOME/chromium/Default/Preferences"
# The files of the three profiles (tab reading also puts its host's manifests beside them).
profiles() { find "$firefox" "$XDG_CONFIG_HOME/chromium/Default" -type f -printf '%P %s\n' | sort; }
before=$(profiles)

start_by_character e2e.tabext || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "설정") || fail "$why"
wait_dash_button "$log" "계속 두기" >/dev/null || fail "the guard's card offers no \"계속 두기\" for the Firefox ESR profile"
[ "$(awk '$1 == "QA" && $2 == "dash" && $3 == "page" {n = 0} / 계속 두기$/ {n++} END {print n + 0}' "$log")" = 1 ] ||
    fail "more than the Firefox ESR profile offers \"계속 두기\""
grep -q '^QA dash text .*Firefox ESR · .*서명 확인(xpinstall.signatures.required)을 꺼요. 그러면 이 프로필에는 서명 없는 다른 부가 기능도 설치될 수 있어요.' "$log" ||
    fail "the Firefox ESR row does not say before the press that it lets unsigned add-ons into the profile"
grep -qF "Firefox ESR · linked: 이 프로필의 user.js($linked/user.js)가 쓸 수 없는 곳을 가리켜서 서명 확인을 끌 수 없고, 그래서 확장을 넣지 않았어요." "$log" ||
    fail "the row of the profile whose user.js leads into a missing folder does not say why it takes no extension"
[ "$(profiles)" = "$before" ] || fail "a profile changed before any press: $(comm -3 <(echo "$before") <(profiles))"

# The card lies low on the settings page: the wheel brings the button into the window, 40 points
# a notch. On a loaded machine the page follows the wheel slowly and notches still wait in its
# queue when the script looks: each batch of notches is waited for until the page logs the button
# where they put it, so that none is on its way when the button is pressed.
settled_dash_button "$log" "계속 두기" >/dev/null || fail "\"계속 두기\" did not settle on the page"
window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null | sed -n 1p || true)
[ -n "$window" ] || fail "no dashboard window"
eval "$(xdotool getwindowgeometry --shell "$window")"
middle=$((Y + HEIGHT / 2))
near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }  # the page's fractions round either way
# A page being logged can be read before its last lines are written: a look that finds no button
# looks again.
keep_y() { wait_dash_button "$log" "계속 두기" | awk '{print $2}' || true; }
y=$(keep_y)
[ -n "$y" ] || fail "\"계속 두기\" went away before the press"
while [ $((y > middle ? y - middle : middle - y)) -ge 40 ]; do
    notches=$(((y > middle ? y - middle : middle - y) / 40))
    [ "$notches" -le 20 ] || notches=20
    if [ "$y" -gt "$middle" ]; then button=5 want=$((y - 40 * notches)); else button=4 want=$((y + 40 * notches)); fi
    xdotool mousemove $((X + WIDTH / 2)) "$middle" click --repeat "$notches" --delay 30 "$button"
    for _ in $(seq 600); do
        y=$(keep_y)
        [ -n "$y" ] && near "$y" "$want" && break
        sleep 0.1
    done
    [ -n "$y" ] && near "$y" "$want" ||
        fail "the page did not follow the wheel: \"계속 두기\" is at ${y:-nowhere}, not $want"
done
at=$(wait_dash_button "$log" "계속 두기") || fail "\"계속 두기\" went away before the press"
# shellcheck disable=SC2086
xdotool mousemove $at click 1
# The install writes the add-on package and looks at the profiles again before the page changes.
for _ in $(seq 300); do [ -z "$(dash_button "$log" "계속 두기")" ] && break; sleep 0.1; done
[ -z "$(dash_button "$log" "계속 두기")" ] || fail "\"계속 두기\" is still offered after the press"

xpi="$esr/extensions/tabs@kettlemoor.marlo.com.xpi"
[ -f "$xpi" ] || fail "the press put no add-on package into the Firefox ESR profile"
python3 - "$xpi" "$(dirname "$0")/../../../Resources/BrowserTabs" <<'PY' || fail "the add-on package is not the extension"
import sys, zipfile, pathlib
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for name in ("manifest.json", "background.js"):
        assert z.read(name) == (pathlib.Path(sys.argv[2]) / name).read_bytes(), name
PY
grep -qx 'user_pref("xpinstall.signatures.required", false);' "$esr/user.js" ||
    fail "the profile's user.js does not turn the signature check off: $(cat "$esr/user.js" 2>&1)"
[ "$(cat "$esr/prefs.js")" = 'user_pref("browser.startup.page", 3);' ] || fail "the profile's prefs.js changed"
changed=$(comm -13 <(echo "$before") <(profiles) | awk '{print $1}' | tr '\n' ' ')
[ "$changed" = "e2e.default-esr/extensions/tabs@kettlemoor.marlo.com.xpi e2e.default-esr/user.js " ] ||
    fail "the press changed more than the ESR profile's add-on and user.js: $changed"
[ ! -e "$linked/extensions" ] && [ -L "$linked/user.js" ] && [ ! -e "$home/dotfiles" ] ||
    fail "the profile whose user.js leads into a missing folder changed"
echo "the press installed the extension into the Firefox ESR profile to last and left the rest as it was"
stop_cleanly "$log" || fail "the program did not end in order"
echo "the profile whose user.js leads into a missing folder says why and keeps no add-on package"
