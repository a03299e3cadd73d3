#!/usr/bin/env bash
# The chat's own chip "What's on my calendar today?" is answered from the calendar once the
# calendar switch is on, in English and without an AI of the user's own. With Evolution Data
# Server on the desktop's session bus, "Calendar event alerts" (AI assistant > Assistant settings)
# is turned on, another program adds an event that is under way, and the chip, pressed back in the
# chat, gets an English answer that names the event. A quit then ends the program in time, with
# status 0 and the switch kept in its settings.
set -euo pipefail
program=$1
probe=$2
eventprobe=$3
. "$(dirname "$0")/english-chat.sh"

# The bus starts the store's registry and calendar factory when first asked, in its own home.
[ -x /usr/libexec/evolution-source-registry ] || { echo "no Evolution Data Server here"; exit 77; }
for service in org.gnome.evolution.dataserver.Sources5 org.gnome.evolution.dataserver.Calendar8 ca.desrt.dconf; do
    if [ -f "/usr/share/dbus-1/services/$service.service" ]; then cp "/usr/share/dbus-1/services/$service.service" "$E2E_DBUS_SERVICES/"; fi
done
dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"

open_chat e2e.schedulechip
click_dash_button "$log" "Assistant settings" || fail "the chat shows no \"Assistant settings\" button"
click_dash_button "$log" "Calendar event alerts" 0 || fail "the assistant's settings show no calendar switch turned off"
wait_dash_button "$log" "Calendar event alerts" 1 >/dev/null || fail "the calendar switch did not turn on"

# Half an hour from a minute ago: under way now, whatever the hour.
"$eventprobe" "Team sync" -60 >"$home/event.log" 2>&1 || fail "no event added: $(cat "$home/event.log")"
click_dash_button "$log" "Back" || fail "the settings page shows no \"Back\""
click_dash_button "$log" "$chip" || fail "the chat shows no \"$chip\""

answer=$(answer_to "$chip") || fail "the chat shows no answer to \"$chip\""
[[ "$answer" == *"Left on your calendar today: "*"Team sync"* ]] || fail "the chip's answer does not name the event: $answer"
[ -z "$(korean_in "$answer")" ] || fail "the chip's answer is not English ($(korean_in "$answer")): $answer"
echo "\"$chip\": $answer"

# Having used the calendar, the program quits on SIGTERM within 10 s, cleanly, and writes its settings.
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program still runs 10 s after SIGTERM"
status=0
wait "$pid" || status=$?
pids=()
ended_well "$status" "$log" "after SIGTERM" || fail "the program did not end in order after SIGTERM"
python3 - "$(suite_folder e2e.schedulechip)/e2e.schedulechip.plist" <<'PY' || fail "the quit did not keep the calendar switch on"
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    sys.exit(0 if plistlib.load(f).get("assistant.calendar") is True else 1)
PY
echo "after SIGTERM the program ended with status 0 and kept the calendar switch"
