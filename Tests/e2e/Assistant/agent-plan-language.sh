#!/usr/bin/env bash
# The agent's planning and its second reading speak the user's language. The command-line mode
# --agent-plan asks the user's Claude Code (a stand-in in ~/.local/bin that answers in English
# only when its instructions ask for English, as a model does, and notes which language its
# instructions and its prompt name) to plan a lunch and then to review it. With the program in
# English an English request, and a Korean one, come back with an English line and an English
# reason; in Korean the Korean request comes back in Korean.
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" LANG=C.UTF-8
bin="$home/.local/bin"
mkdir -p "$bin"
cat >"$bin/claude" <<'PY'
#!/usr/bin/env python3
import datetime, json, os, sys
args = sys.argv[1:]
if args[:1] == ["--help"]:
    print("Usage: claude [options]\n  --tools <list>\n  --restricted\n  --system-prompt <prompt>\n"
          "  --json-schema <schema>\n  --model <model>")
    sys.exit(0)
told = sys.stdin.read()
system = args[args.index("--system-prompt") + 1] if "--system-prompt" in args else ""
schema = args[args.index("--json-schema") + 1] if "--json-schema" in args else ""
english = "영어로만 답해" in system
reviewing = "verdict" in schema
heard = ["review" if reviewing else "plan", "english" if english else "korean"]
if not reviewing:
    heard.append("english" if "Answer in English only." in told else "korean")
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "heard.log"), "a", encoding="utf-8") as log:
    print(*heard, file=log)
if reviewing:
    answer = {"verdict": "ok", "reason": "It is what was asked." if english else "부탁한 그대로예요."}
else:
    noon = (datetime.datetime.now().astimezone() + datetime.timedelta(days=1)).replace(hour=12, minute=0, second=0,
                                                                                         microsecond=0)
    answer = {"say": "I'll put lunch with Jiyeon on tomorrow's calendar." if english else "내일 지연이랑 점심 일정 넣을게.",
              "action": {"type": "event_add", "title": "Lunch with Jiyeon" if english else "지연이랑 점심",
                         "start": noon.isoformat(), "end": (noon + datetime.timedelta(hours=1)).isoformat()}}
print(json.dumps({"type": "result", "is_error": False, "structured_output": answer}, ensure_ascii=False))
PY
chmod 755 "$bin/claude"

# case: the program's language, the request, the words the line and the reason must hold
cases=(
    "en|Add lunch with Jiyeon tomorrow|I'll put lunch|It is what was asked."
    "en|내일 지연이랑 점심 일정 넣어 줘|I'll put lunch|It is what was asked."
    "ko|내일 지연이랑 점심 일정 넣어 줘|점심 일정 넣을게|부탁한 그대로예요."
)
for entry in "${cases[@]}"; do
    IFS='|' read -r language request line reason <<<"$entry"
    rm -f "$bin/heard.log"
    out=$(LANGUAGE=$language "$program" --agent-plan "$request") || { echo "$out"; echo "$language \"$request\": the mode failed"; exit 1; }
    said=$(printf '%s\n' "$out" | awk '!said && /^== say$/ {getline; print; said = 1}')
    [[ "$said" == *"$line"* ]] || { echo "$out"; echo "$language \"$request\": the line is \"$said\", not \"$line\""; exit 1; }
    printf '%s\n' "$out" | grep "^== 2차 검토 .* ok: $reason\$" >/dev/null ||
        { echo "$out"; echo "$language \"$request\": the reason is not \"$reason\""; exit 1; }
    words=$([ "$language" = en ] && echo english || echo korean)
    [ "$(cat "$bin/heard.log")" = "$(printf 'plan %s %s\nreview %s' "$words" "$words" "$words")" ] ||
        { cat "$bin/heard.log"; echo "$language \"$request\": the planner and the reviewer were not both told $words"; exit 1; }
    echo "$language \"$request\": \"$said\" / $reason"
done
