#!/usr/bin/env bash
# The day record's AI choice on this desktop, which has no AI running on the device: on the
# settings page (dashboard > 설정), with the owner's AI not chosen, the note says the rules alone
# judge and nothing is sent, and nothing on the page names an AI of this computer.
set -euo pipefail
program=$1
probe=$2
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pids=()
pid=""
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
python3 - "$(suite_folder e2e.dayrules)/e2e.dayrules.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"day.on": True}, f, fmt=plistlib.FMT_BINARY)
PY

start_by_character e2e.dayrules || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "설정") || fail "$why"
note="규칙으로만 판단해요. 이 컴퓨터에는 기기 안에서 도는 AI가 없어요. 아무것도 보내지 않아요."
wait_page_text dash "$log" "$note" 20 >/dev/null || fail "the day record's AI row does not say that the rules alone judge"
if grep -q -E '^QA dash (button|text) .*(이 컴퓨터에서만$|이 컴퓨터 AI로만)' "$log"; then
    fail "the page still offers an AI of this computer"
fi
stop_cleanly "$log" || fail "the program did not end in order"
echo "the day record says: $note"
