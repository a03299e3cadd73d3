#!/usr/bin/env bash
# Started with the inbox's notification switch stored on, the program counts the notifications
# other programs send, per program, in its store in the data folder, on a private session bus
# with a stand-in notification service. Neither the summary nor the body is kept.
set -euo pipefail
if [[ "${1:-}" == --inside ]]; then
    program=$2 standin=$3
    "$standin" >"$HOME/standin.log" 2>&1 &
    standin_pid=$!
    pid=""
    trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; kill "$standin_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
    source "$(dirname "$0")/../wait-for.sh"
    wait_for "$HOME/standin.log" '^ready'

    "$program" >"$HOME/out.log" 2>&1 &
    pid=$!
    store="$XDG_DATA_HOME/Kettlemoor/notifications.db"
    # "program:count" per line, most first; nothing while the store is not there yet.
    counts() {
        [ -e "$store" ] || return 0
        python3 - "$store" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for app, n in db.execute("select a.identifier, count(*) from record r join app a on a.app_id = r.app_id "
                         "group by a.identifier order by count(*) desc, a.identifier"):
    print(f"{app}:{n}")
PY
    }
    # The watch starts a moment after the launch: knock until a notification is counted.
    for _ in $(seq 100); do
        notify-send -a Knock knock
        counts | grep '^Knock:' >/dev/null && break
        sleep 0.1
    done
    counts | grep '^Knock:' >/dev/null || { cat "$HOME/out.log"; echo "no notification was counted"; exit 1; }
    notify-send -a Beta "summary-kettle-7d2a" "body-kettle-7d2a"
    notify-send -a Beta second
    notify-send -a Alpha first
    for _ in $(seq 100); do
        counts | grep '^Alpha:1$' >/dev/null && break
        sleep 0.1
    done
    seen=$(counts | grep -v '^Knock:' | tr '\n' ' ')
    [ "$seen" = "Beta:2 Alpha:1 " ] || { echo "counted: $seen"; exit 1; }
    if cat "$store"* | grep 'kettle-7d2a' >/dev/null; then echo "the store keeps a notification's text"; exit 1; fi
    stop_cleanly "$HOME/out.log" || exit 1
    echo "the notifications were counted per program, without their texts"
    exit 0
fi

program=$1 standin=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
python3 -c 'import plistlib, sys; plistlib.dump({"assistant.inbox.notifications": True}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)' \
    "$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist"
dbus-run-session --config-file="$(realpath "$(dirname "$0")/../../../tools/dbus/session.conf")" -- \
    "$(realpath "$0")" --inside "$program" "$standin"
