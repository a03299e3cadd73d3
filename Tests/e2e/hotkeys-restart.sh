#!/usr/bin/env bash
# Hot keys switched on in an earlier run work after a restart without any settings page: the
# hide hot key, given its own combination, hides the desktop friends (the cursor friend among
# them), and the hide is remembered.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
own_home
settings="$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist"
mkdir -p "$(dirname "$settings")"
# ⌃⌥H for the hide (key code 4, control and option).
python3 - "$settings" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"hotkeys.on": True, "hotkeys.map": b'{"friends":{"key":4,"mods":6144}}', "nubbin.traylessHint": True}, f, fmt=plistlib.FMT_BINARY)
PY

shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }

run() {  # starts the program, waits for its windows, presses the given keys, ends it as a quit would
    "$program" >>"$home/out.log" 2>>"$home/err.log" &
    pid=$!
    # The hot keys are registered before the first window shows.
    for _ in $(seq 200); do [ "$(shown)" -gt 0 ] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || { cat "$home/err.log"; echo "the program ended on its own"; exit 1; }
    before=$(shown)
    [ "$before" -gt 0 ] || { cat "$home/err.log"; echo "no window of the program came up"; exit 1; }
    if [ $# -gt 0 ]; then
        xdotool key "$@"
        # The hide takes the desktop friends' windows down.
        for _ in $(seq 100); do [ "$(shown)" -lt "$before" ] && break; sleep 0.1; done
    fi
    stop_cleanly "$home/err.log" || { echo "the program did not end cleanly"; exit 1; }
}
run
run ctrl+alt+h

python3 - "$settings" <<'PY' || { cat "$home/err.log"; exit 1; }
import plistlib, sys
stored = plistlib.load(open(sys.argv[1], "rb"))
hidden = stored.get("hotkeys.hidden")
if not hidden or "커서 친구" not in hidden or stored.get("cursorBuddy") is not False:
    sys.exit(f"the hide hot key did not hide the desktop friends: hidden {hidden}, cursorBuddy {stored.get('cursorBuddy')}")
PY
echo "the stored hot key hides the desktop friends after a restart"
