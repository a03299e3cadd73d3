#!/usr/bin/env bash
# The assistant's text-message switch ("문자 메시지 알려주기", dashboard > AI 비서 > 비서 설정) asks
# KDE Connect for a phone: with no KDE Connect on the session bus it stays off and the notice
# says why; with a stand-in of KDE Connect's daemon holding a paired, reachable phone that offers
# texts, it turns on, and a text that then arrives on the phone is said by the character.
set -euo pipefail
program=$1
probe=$2
standin=$3
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid="" daemon=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; [ -z "$daemon" ] || kill "$daemon" 2>/dev/null
      rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"

# The texts the inbox still holds are offered to the bubble every 2 s instead of every minute.
start_by_character e2e.kdeconnect --qa-texts-every 2 || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "AI 비서" "비서 설정") || fail "$why"
wait_dash_button "$log" "문자 메시지 알려주기" 0 >/dev/null || fail "the assistant's settings show no text-message switch turned off"
[ -z "$(dash_button "$log" "확인")" ] || fail "a notice shows before the switch is pressed"
click_dash_button "$log" "문자 메시지 알려주기" 0 || exit 1
# The notice that says why comes with its "확인" button.
wait_dash_button "$log" "확인" >/dev/null || fail "no notice came after the switch was pressed without KDE Connect"
[ -n "$(dash_button "$log" "문자 메시지 알려주기" 0)" ] || fail "the switch turned on without KDE Connect"
click_dash_button "$log" "확인" || fail "the notice cannot be put away"
echo "without KDE Connect the switch stays off and says why"

"$standin" "b_pixel,Pixel,1,1,1" >"$home/standin.log" 2>&1 &
daemon=$!
wait_for "$home/standin.log" '^ready' || exit 1
click_dash_button "$log" "문자 메시지 알려주기" 0 || fail "the text-message switch is gone"
# The phone is asked for off the main thread; a loaded machine may take a while.
on=""
for _ in 1 2 3; do wait_dash_button "$log" "문자 메시지 알려주기" 1 >/dev/null && on=1 && break; done
[ -n "$on" ] || fail "the switch did not turn on with a phone that takes texts"
echo "with a paired, reachable phone that offers texts the switch turns on, after $SECONDS s"
wait_for "$home/standin.log" '^threads asked of b_pixel' || fail "the phone's texts were not followed"
# The stand-in's phone gets a text; the character says who sent it (previews are off).
dbus-send --session --print-reply --dest=org.kde.kdeconnect /modules/kdeconnect/devices/b_pixel \
    org.kde.kdeconnect.standin.arrive string:010-1234-5678 string:"7시에 봐요" int64:0 int32:1 >/dev/null ||
    fail "the stand-in took no text"
# A line the bubble refused (another line held) is offered again a minute later.
wait_for "$log" 'bubble shown .*010-1234-5678한테서 문자 왔어' 90 || fail "the text that arrived was not said"
# The pages' own texts, which the test run logs too, are no saying.
if awk '!/^QA dash / && /어제 문자|지난주 문자|010-9999-0000|010-8888-0000/ {found = 1} END {exit !found}' "$log"; then
    fail "a text from before the switch was said"
fi
stop_cleanly "$log" || fail "the program did not end in order"
echo "a text that arrived on the phone was said: $(grep -o '010-1234-5678한테서 문자 왔어[^ ]*' "$log" | sed -n 1p)"
