#!/usr/bin/env bash
# One copy of the program for friends-pair.sh, run inside its own home, session bus and keyring
# (tools/keyring-test.sh): stores the settings suite the copy starts with (its name for friends,
# the edge its friend room lies along, no cursor buddy in the way of the clicks), writes its PID and runs the program on the desktop.
# Usage: friend-copy.sh <display> <state folder> <suite> <nickname> <edge> <program> [arguments...]
set -euo pipefail
display=$1 state=$2 suite=$3 nickname=$4 edge=$5 program=$6
shift 6
mkdir -p "$state" "$XDG_CONFIG_HOME/Kettlemoor"
python3 - "$XDG_CONFIG_HOME/Kettlemoor/$suite.plist" "$nickname" "$edge" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"cursorBuddy": False, "social.on": True, "social.nickname": sys.argv[2], "social.room": True,
                   "social.room.edge": sys.argv[3]}, f, fmt=plistlib.FMT_BINARY)
PY
echo $$ >"$state/pid"
export DISPLAY=$display
exec "$program" "$@"
