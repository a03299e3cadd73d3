#!/usr/bin/env bash
# Web steps to addresses that lead somewhere other than they seem, asked for in the running
# program. Stored settings give the assistant the user's Claude Code (a stand-in in ~/.local/bin,
# Tests/e2e/Assistant/claude-addresses.py, that asks to open each address of a list) and the agent turned
# on. The chat is opened from the character's menu (설정 열기 > AI 비서) and given an errand; each
# address becomes a card that holds its warning row and is refused at once, and the run hears why.
# Quitting afterwards ends the program with status 0.
set -euo pipefail
program=$1
probe=$2
keymap=$3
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
    tail -n 40 "$log"
    echo "--- the stand-in's log:"
    cat "$bin/claude.log" 2>/dev/null || true
    exit 1
}

# The addresses, one a line for the stand-in, and what each must bring.
mkdir -p "$bin" "$XDG_CONFIG_HOME/Kettlemoor"
python3 - "$bin/addresses.txt" "$home/rows.json" <<'PY'
import json, sys
site = "https://shop.example.com/"
# The row each card must show; a site name hidden by %-escapes is no address the web tools take
# at all, so it is refused before any card.
cases = [
    (site + "\u202egpj.exe", "주소에 보이지 않는 제어 문자(글자 방향 바꾸기 등)가 있어서 하지 않아요", True),
    ("https://%73hop.example.com/", "열 수 없는 주소예요", False),
    ("https://xn--pple-43d.com/", "사이트 이름에 모양이 비슷한 다른 글자가 섞여 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요", True),
    ("https://\u0430pple.com/", "사이트 이름에 모양이 비슷한 다른 글자가 섞여 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요", True),
    (site + "a" * (2001 - len(site)), "주소가 2,000자를 넘어서 확인할 수 없어 하지 않아요", True),
]
open(sys.argv[1], "w", encoding="utf-8").write("".join(address + "\n" for address, _, _ in cases))
json.dump(cases, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)
PY
cp "$(dirname "$0")/claude-addresses.py" "$bin/claude"
chmod 755 "$bin/claude"
python3 - "$(suite_folder e2e.bad)/e2e.bad.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"assistant.byo.provider": "claude", "assistant.byo.method": "cli",
                   "assistant.agent.enabled": True, "assistant.agent.consent": True}, f, fmt=plistlib.FMT_BINARY)
PY

start_by_character e2e.bad || fail "the program shows no character to open the dashboard from"
why=$(open_dashboard "$log" "$bx" "$by" "AI 비서") || fail "$why"
send=$(settled_dash_button "$log" "보내기") || fail "the chat shows no send button"
read -r sx sy <<<"$send"
why=$(click_field "$log" $((sx - 150)) "$sy") || fail "$why"
focused="$(xdotool getwindowfocus getwindowname 2>&1 || true) / active $(xdotool getactivewindow getwindowname 2>&1 || true)"
type_text "$keymap" "메일에 있던 주소들 열어 줘" || fail "the errand could not be typed"
focused+=" ; after typing: $(xdotool getwindowfocus getwindowname 2>&1 || true)"
xdotool key Return

# Every address was answered before the run ended, and none was opened.
heard() { cat "$bin/claude.log" 2>/dev/null | grep -c '^heard ' || true; }
for _ in $(seq 600); do
    [ "$(heard)" -ge 5 ] && break
    sleep 0.1
done
[ "$(heard)" -ge 5 ] || fail "the run did not hear back on every address (typed into: $focused)"

# What the run heard of each address, and the cards the chat shows as the agent keeps them: each
# holds exactly its address's row and was refused.
python3 - "$bin/claude.log" "$XDG_DATA_HOME/Kettlemoor-suites/e2e.bad/Agent/pending.json" "$home/rows.json" <<'PY' ||
import json, os, sys
def addresses(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key == "pageURL":
                yield inner
            yield from addresses(inner)
heard = {}
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("heard "):
        address, _, answer = line[len("heard "):].rstrip("\n").partition('" ')
        heard[json.loads(address + '"')] = answer
cards = json.load(open(sys.argv[2], encoding="utf-8")) if os.path.exists(sys.argv[2]) else []
wrong = 0
for address, row, carded in json.load(open(sys.argv[3], encoding="utf-8")):
    shown = address[:60] + ("..." if len(address) > 60 else "")
    mine = [card["concerns"] for card in cards if address in addresses(card["action"])]
    answer = heard.get(address)
    expected = "하지 못했어요: " + row if carded else row
    if answer != expected:
        print(f"the run heard {answer!r} for {shown!r}, not {expected!r}")
        wrong += 1
    elif carded and mine != [[row]]:
        print(f"the cards for {shown!r} hold {mine}, not [[{row!r}]]")
        wrong += 1
    elif not carded and mine:
        print(f"{shown!r} became a card")
        wrong += 1
    else:
        print(f"{shown!r}: \"{row}\"" + (" on its card" if carded else ", before any card"))
sys.exit(wrong)
PY
    fail "the addresses were not refused with their rows"

stop_cleanly "$log" || fail "the program did not quit cleanly"
