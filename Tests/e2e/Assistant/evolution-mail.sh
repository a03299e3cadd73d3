#!/usr/bin/env bash
# The assistant's Evolution mail switch ("Evolution 메일 연결", dashboard > AI 비서 > 비서 설정)
# looks once at the unread mail Evolution keeps for the accounts Evolution Data Server lists. With
# Evolution not running it stays on and its note says Evolution is not open; with Evolution
# running (a process of that name) and an inbox summary it cannot read, the same note comes; with
# the summary Evolution's own mail library made, no note comes. The subject checkbox shows while
# the switch is on, and the note on what the switch does always.
set -euo pipefail
program=$1
probe=$2
mailprobe=$3
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid="" evolution=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; [ -z "$evolution" ] || kill "$evolution" 2>/dev/null
      rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
switch="Evolution 메일 연결"
closed="Evolution이 열려 있지 않거나 받은편지함을 읽지 못했어요. Evolution을 연 뒤 스위치를 껐다가 다시 켜 보세요."
what="켜는 순간 Evolution이 열려 있으면 받은편지함에서 안 읽은 메일의 보낸 사람과 제목을 한 번 읽어 봐요. 메일을 읽음으로 바꾸지 않고, 그 뒤로 저절로 다시 보거나 알려 주지는 않아요. 새 메일을 말해 주는 건 아래 메일 계정이에요."

# The bus starts the store's registry when first asked; it finds one mail account on a server.
[ -x /usr/libexec/evolution-source-registry ] || { echo "no Evolution Data Server here"; exit 77; }
for service in org.gnome.evolution.dataserver.Sources5 ca.desrt.dconf; do
    if [ -f "/usr/share/dbus-1/services/$service.service" ]; then cp "/usr/share/dbus-1/services/$service.service" "$E2E_DBUS_SERVICES/"; fi
done
dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig
mkdir -p "$XDG_RUNTIME_DIR/home/config/evolution/sources"
cat >"$XDG_RUNTIME_DIR/home/config/evolution/sources/e2e-work.source" <<'SOURCE'
[Data Source]
DisplayName=Work
Enabled=true
Parent=

[Mail Account]
BackendName=imapx
SOURCE
summary="$XDG_CACHE_HOME/evolution/mail/e2e-work/folders.db"
make_summary() {
    rm -rf "$XDG_CACHE_HOME/evolution/mail/e2e-work"
    "$mailprobe" server "$XDG_CACHE_HOME/evolution/mail" e2e-work unread "홍길동 <hong@example.com>" "회의 자료" 1700000000 \
        read "a@example.com" "지난 메일" 1700000100 >"$home/store.log" 2>&1 || fail "no summary made: $(cat "$home/store.log")"
}
make_summary
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"

start_by_character e2e.evolution || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "AI 비서" "비서 설정") || fail "$why"
wait_page_text dash "$log" "$what" >/dev/null || fail "the note on what the mail switch does is not shown"
[ -z "$(dash_button "$log" "메일 제목도 말하기")" ] || fail "the subject checkbox shows while the switch is off"

# Evolution is not running: the switch comes on and says so at once.
click_dash_button "$log" "$switch" 0 || fail "the assistant's settings show no Evolution switch turned off"
wait_dash_button "$log" "$switch" 1 >/dev/null || fail "the switch did not stay on"
wait_page_text dash "$log" "$closed" >/dev/null || fail "no note that Evolution is not open"
wait_dash_button "$log" "메일 제목도 말하기" >/dev/null || fail "the subject checkbox does not show while the switch is on"
echo "without Evolution the switch stays on with its note, after $SECONDS s"

# Evolution runs for this user.
cp "$(command -v sleep)" "$home/evolution"
"$home/evolution" 600 &
evolution=$!
# An inbox without the sender's column is no summary the program knows.
sqlite3 "$summary" "ALTER TABLE INBOX DROP COLUMN mail_from;"
click_dash_button "$log" "$switch" 1 || fail "the switch cannot be turned off"
wait_dash_button "$log" "$switch" 0 >/dev/null || fail "the switch did not turn off"
[ -z "$(page_texts dash "$log" "$closed")" ] || fail "turning the switch off leaves its note"
click_dash_button "$log" "$switch" 0 || exit 1
wait_page_text dash "$log" "$closed" >/dev/null || fail "no note for a summary that cannot be read"
echo "with Evolution running and a summary it cannot read, the note comes again"

# The summary as Evolution's mail library left it: read, and no note.
make_summary
click_dash_button "$log" "$switch" 1 || exit 1
wait_dash_button "$log" "$switch" 0 >/dev/null || fail "the switch did not turn off"
click_dash_button "$log" "$switch" 0 || exit 1
wait_dash_button "$log" "$switch" 1 >/dev/null || fail "the switch did not turn on"
sleep 3
[ -n "$(dash_button "$log" "$switch" 1)" ] || fail "the switch went off after the inbox was read"
[ -z "$(page_texts dash "$log" "$closed")" ] || fail "a note came although the inbox could be read"
stop_cleanly "$log" || fail "the program did not end in order"
echo "with Evolution's summary the switch turns on without a note, after $SECONDS s"
