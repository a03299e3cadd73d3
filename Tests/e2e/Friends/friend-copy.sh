#!/usr/bin/env bash
# One copy of the program for friends-pair.sh, run inside its own home, session bus and keyring
# (tools/keyring-test.sh): stores the settings suite the copy starts with (its name for friends,
# the edge its friend room lies along, no cursor buddy in the way of the clicks), writes its PID and runs the program on the desktop.
# With BW_STORED_FRIEND set, the copy starts already paired with a friend of that install id: the
# friend is in its settings (named BW_STORED_FRIEND_NAME, "Friend" without it) and the friend's key
# in its keyring. BW_COPY_SETTINGS, a JSON object, adds settings of its own (the copy's install id,
# a switch). The path of the settings file goes into the state folder's "settings", the copy's PID
# into its "pid".
# Usage: friend-copy.sh <display> <state folder> <suite> <nickname> <edge> <program> [arguments...]
set -euo pipefail
display=$1 state=$2 suite=$3 nickname=$4 edge=$5 program=$6
shift 6
# A test run's suite lives in a folder of its own; "Kettlemoor" is the user's own settings.
suite_home="$XDG_DATA_HOME/Kettlemoor-suites/$suite"
[ "$suite" != Kettlemoor ] || suite_home="$XDG_CONFIG_HOME/Kettlemoor"
mkdir -p "$state" "$suite_home"
friend=${BW_STORED_FRIEND:-}
python3 - "$suite_home/$suite.plist" "$nickname" "$edge" "$friend" "${BW_STORED_FRIEND_NAME:-Friend}" \
    "${BW_COPY_SETTINGS:-{\}}" <<'PY'
import json, plistlib, sys
settings = {"cursorBuddy": False, "nubbin.firstRun": True, "social.on": True, "social.nickname": sys.argv[2], "social.room": True,
            "social.room.edge": sys.argv[3]}
if sys.argv[4]:
    settings["social.friends"] = json.dumps([{"id": sys.argv[4], "nickname": sys.argv[5], "look": {"character": "dog"},
                                              "status": "working", "pairedAt": 0}]).encode()
settings.update(json.loads(sys.argv[6]))
with open(sys.argv[1], "wb") as f:
    plistlib.dump(settings, f, fmt=plistlib.FMT_BINARY)
PY
if [ -n "$friend" ]; then
    # Any 32 bytes make a key; the program finds its own items by the schema's name, and a test
    # run those of its suite.
    service=com.marlo.bramblewick.friend
    [ "$suite" = Kettlemoor ] || service="$service ($suite)"
    printf '%032d' 7 | secret-tool store --label Friend xdg:schema com.marlo.bramblewick.Secret \
        service "$service" account "$friend"
fi
echo "$suite_home/$suite.plist" >"$state/settings"
export DISPLAY=$display
# The copy's files live in its private home, which goes with it: once it has ended they are kept
# in the state folder's "ended", and its status is this script's.
"$program" "$@" &
copy=$!
echo "$copy" >"$state/pid"
status=0
wait "$copy" || status=$?
cp -a "$suite_home" "$state/ended" 2>/dev/null || true
exit "$status"
