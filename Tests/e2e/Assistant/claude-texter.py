#!/usr/bin/env python3
# A stand-in for Claude Code, which the text-draft walk puts where the program looks for
# `claude`. For a tool run (its --mcp-config names a file) it starts the tool server that file
# names, as Claude Code does, and proposes through the "act" tool what a model would for "text
# 010-1234-5678 that we meet at seven": a text draft to the number the request names. It prints
# the stream lines Claude Code prints. Any other call (the reviewer's) is answered "ok". What it
# sent and heard goes to claude.log beside it.
import json
import os
import re
import subprocess
import sys

HELP = """Usage: claude [options]
  --tools <list>
  --restricted
  --strict-mcp-config
  --mcp-config <file>
  --allowedTools <tools>
  --permission-mode <mode>
  --no-session-persistence
  --system-prompt <prompt>
  --json-schema <schema>
  --model <model>
"""

BODY = "7시에 역 앞에서 봐요"

log = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "claude.log"), "a", encoding="utf-8")


def note(*words):
    print(*words, file=log, flush=True)


def stream(line):
    print(json.dumps(line, ensure_ascii=False), flush=True)


def tool_run(config, prompt):
    server = json.load(open(config, encoding="utf-8"))["mcpServers"]["tessel"]
    tools = subprocess.Popen([server["command"], *server["args"]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             env={**os.environ, **server["env"]}, text=True)
    last = 0

    def ask(method, params):
        nonlocal last
        last += 1
        tools.stdin.write(json.dumps({"jsonrpc": "2.0", "id": last, "method": method, "params": params},
                                     ensure_ascii=False) + "\n")
        tools.stdin.flush()
        for line in tools.stdout:
            answer = json.loads(line)
            if answer.get("id") == last:
                return answer
        raise SystemExit("the tool server went away")

    ask("initialize", {"protocolVersion": "2025-06-18", "capabilities": {},
                       "clientInfo": {"name": "claude-texter", "version": "1"}})
    number = re.search(r"010-[0-9]{4}-[0-9]{4}", prompt).group(0)
    action = {"type": "message_prepare", "to": [{"address": number}], "body": BODY}
    stream({"type": "assistant", "message": {"content": [
        {"type": "tool_use", "name": "mcp__tessel__act", "input": action}]}})
    note("call act", json.dumps(action, ensure_ascii=False))
    heard = ask("tools/call", {"name": "act", "arguments": action})["result"]["content"][0]["text"]
    note("heard act", heard)
    stream({"type": "result", "result": "문자를 준비해 뒀어요", "is_error": False})


def main():
    args = sys.argv[1:]
    if args[:1] == ["--help"]:
        print(HELP, end="")
        return
    prompt = sys.stdin.read()
    note("started", " ".join(a for a in args if a.startswith("--")))
    # The reviewer's calls name an inline configuration with no servers; a tool run, a file.
    config = args[args.index("--mcp-config") + 1] if "--mcp-config" in args else ""
    if os.path.isfile(config):
        tool_run(config, prompt)
    else:
        stream({"type": "result", "is_error": False,
                "structured_output": {"verdict": "ok", "reason": "부탁한 대로예요"}})


main()
