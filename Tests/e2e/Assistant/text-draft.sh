#!/usr/bin/env bash
# A text draft ("문자 준비") from the chat, through the phone paired in KDE Connect. Stored
# settings give the assistant the user's Claude Code (a stand-in in ~/.local/bin,
# Tests/e2e/Assistant/claude-texter.py, that proposes a draft to the number the request names)
# and the agent turned on; KDE Connect's SMS window is a stand-in on PATH that notes how it was
# started. Without KDE Connect on the session bus the card says so before anything is pressed, and
# its "준비하기" starts nothing. With a stand-in of KDE Connect's daemon holding a paired phone that
# takes texts, the card names the phone, and "준비하기" starts the SMS window for that phone with
# the message typed in; the card then says where the draft waits.
set -euo pipefail
program=$1
probe=$2
keymap=$3
standin=$4
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pids=()
pid=""
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
bin="$home/.local/bin"
fail() {
    echo "$1"
    tail -n 60 "$log"
    echo "--- the stand-in's log:"
    cat "$bin/claude.log" 2>/dev/null || true
    exit 1
}

mkdir -p "$bin" "$XDG_CONFIG_HOME/Kettlemoor"
cp "$(dirname "$0")/claude-texter.py" "$bin/claude"
cat >"$bin/kdeconnect-sms" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$home/sms.args"
SH
chmod 755 "$bin/claude" "$bin/kdeconnect-sms"
export PATH="$bin:$PATH"
python3 - "$(suite_folder e2e.text)/e2e.text.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"assistant.byo.provider": "claude", "assistant.byo.method": "cli",
                   "assistant.agent.enabled": True, "assistant.agent.consent": True}, f, fmt=plistlib.FMT_BINARY)
PY

start_by_character e2e.text || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "AI 비서") || fail "$why"
send=$(settled_dash_button "$log" "보내기") || fail "the chat shows no send button"
read -r sx sy <<<"$send"
why=$(click_field "$log" $((sx - 150)) "$sy") || fail "$why"
type_text "$keymap" "010-1234-5678에게 7시에 보자고 문자 보내 줘" || fail "the errand could not be typed"
xdotool key Return

missing="KDE Connect가 없어서 휴대폰 문자를 쓸 수 없어요. 'kdeconnect'를 설치하고 휴대폰과 페어링해 주세요."
wait_page_text dash "$log" "$missing" 60 >/dev/null || fail "the draft's card does not say that KDE Connect is missing"
prepare=$(settled_dash_button "$log" "준비하기") || fail "the draft's card shows no \"준비하기\""
echo "without KDE Connect the card says so before anything is pressed"
# shellcheck disable=SC2086
xdotool mousemove $prepare click 1
sleep 2
[ ! -e "$home/sms.args" ] || fail "the SMS window was started without KDE Connect"
echo "and its \"준비하기\" starts no SMS window"

"$standin" "b_pixel,Pixel,1,1,1" >"$home/standin.log" 2>&1 &
pids+=($!)
wait_for "$home/standin.log" '^ready' || fail "the stand-in of KDE Connect did not start"
ready="Pixel 휴대폰의 KDE Connect 문자 창에 내용을 채워 열어 줄게요. 받는 사람은 그 창에서 골라 직접 보내 주세요"
wait_page_text dash "$log" "$ready" 30 >/dev/null || fail "the card does not name the phone once KDE Connect has it"
echo "with a paired phone the card names it"
click_dash_button "$log" "준비하기" || fail "the card's \"준비하기\" is gone"
wait_for "$home/sms.args" '^--message=' 30 || fail "\"준비하기\" did not start the SMS window"
[ "$(cat "$home/sms.args")" = "$(printf -- '--device=b_pixel\n--message=7시에 역 앞에서 봐요')" ] ||
    fail "the SMS window was started with $(cat "$home/sms.args")"
done_line="Pixel 휴대폰의 KDE Connect 문자 창에 내용을 채워 두었어요. 받는 사람(010-1234-5678)의 대화를 골라 확인하고 직접 보내 주세요."
wait_page_text dash "$log" "$done_line" 30 >/dev/null || fail "the card does not say where the draft waits"
stop_cleanly "$log" || fail "the program did not end in order"
echo "\"준비하기\" started the SMS window for b_pixel with the message, and the card says so"
