#!/usr/bin/env bash
# With Evolution Data Server on the desktop's session bus, the assistant's calendar switch
# ("캘린더 일정 알림", dashboard > AI 비서 > 비서 설정) turns on: linking needs no prompt where the
# store answers with a calendar (its registry makes the default local one when first started).
# An event another program adds then is announced ahead at the stored leads (15 and 5 minutes
# before): the character's bubble shows the first alert when it falls due.
set -euo pipefail
program=$1
probe=$2
eventprobe=$3
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

# The bus starts the store's registry and calendar factory when first asked, in its own home.
[ -x /usr/libexec/evolution-source-registry ] || { echo "no Evolution Data Server here"; exit 77; }
for service in org.gnome.evolution.dataserver.Sources5 org.gnome.evolution.dataserver.Calendar8 ca.desrt.dconf; do
    if [ -f "/usr/share/dbus-1/services/$service.service" ]; then cp "/usr/share/dbus-1/services/$service.service" "$E2E_DBUS_SERVICES/"; fi
done
dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig

mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
python3 - "$(suite_folder e2e.eds)/e2e.eds.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"assistant.calendarLeads": [15, 5]}, f, fmt=plistlib.FMT_BINARY)
PY

start_by_character e2e.eds || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "AI 비서" "비서 설정") || fail "$why"
click_dash_button "$log" "캘린더 일정 알림" 0 || fail "the assistant's settings show no calendar switch turned off"
wait_dash_button "$log" "캘린더 일정 알림" 1 >/dev/null || fail "the calendar switch did not turn on"
echo "the calendar switch turns on with Evolution Data Server on the bus, after $SECONDS s"

# The first lead falls due 8 s from now.
"$eventprobe" "팀 회의" $((15 * 60 + 8)) >"$home/event.log" 2>&1 || fail "no event added: $(cat "$home/event.log")"
alerted() { awk '/^QA bubble shown / && /팀 회의/ && /15분/ {print $4; exit}' "$log"; }
frame=""
for _ in $(seq 300); do
    frame=$(alerted)
    [ -n "$frame" ] && break
    sleep 0.1
done
[ -n "$frame" ] || fail "no alert of the event in a bubble"
size=${frame%%+*} at=${frame#"$size"}
# A window of that size whose place on the screen (xwininfo's last field) is the bubble's.
xwininfo -root -tree | awk -v size="$size" -v at="$at" '$NF == at && index($(NF - 1), size "+") == 1 {found = 1} END {exit !found}' ||
    fail "no window of the bubble at $frame"
stop_cleanly "$log" || fail "the program did not end in order"
echo "the event added meanwhile is announced at $frame: $(grep -m1 '^QA bubble shown .*팀 회의' "$log")"
