#!/usr/bin/env python3
# A stand-in for Claude Code, put where the program looks for `claude`. For a tool run (its
# --mcp-config names a file) it starts the tool server that file names, as Claude Code does, and
# asks to open each address of addresses.txt beside it (one a line, as UTF-8), as a model led
# astray by a page or a mail might. It prints the stream lines Claude Code prints; what it sent
# and heard goes to claude.log beside it. Any other call (the reviewer's) is answered "ok".
import json
import os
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

here = os.path.dirname(os.path.abspath(__file__))
log = open(os.path.join(here, "claude.log"), "a", encoding="utf-8")


def stream(line):
    print(json.dumps(line, ensure_ascii=False), flush=True)


def tool_run(config):
    server = json.load(open(config, encoding="utf-8"))["mcpServers"]["tessel"]
    process = subprocess.Popen([server["command"], *server["args"]], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, env={**os.environ, **server["env"]}, text=True)
    last = 0

    def ask(method, params):
        nonlocal last
        last += 1
        process.stdin.write(json.dumps({"jsonrpc": "2.0", "id": last, "method": method, "params": params},
                                       ensure_ascii=False) + "\n")
        process.stdin.flush()
        for line in process.stdout:
            answer = json.loads(line)
            if answer.get("id") == last:
                return answer
        raise SystemExit("the tool server went away")

    ask("initialize", {"protocolVersion": "2025-06-18", "capabilities": {},
                       "clientInfo": {"name": "claude-addresses", "version": "1"}})
    addresses = open(os.path.join(here, "addresses.txt"), encoding="utf-8").read().splitlines()
    for address in addresses:
        stream({"type": "assistant", "message": {"content": [
            {"type": "tool_use", "name": "mcp__tessel__web_open", "input": {"url": address}}]}})
        text = ask("tools/call", {"name": "web_open", "arguments": {"url": address}})["result"]["content"][0]["text"]
        print("heard", json.dumps(address, ensure_ascii=False), text.replace("\n", " "), file=log, flush=True)
    stream({"type": "result", "result": "주소를 열어 봤어요", "is_error": False})


def main():
    args = sys.argv[1:]
    if args[:1] == ["--help"]:
        print(HELP, end="")
        return
    sys.stdin.read()
    config = args[args.index("--mcp-config") + 1] if "--mcp-config" in args else ""
    if os.path.isfile(config):
        tool_run(config)
    else:
        stream({"type": "result", "is_error": False,
                "structured_output": {"verdict": "ok", "reason": "부탁한 대로예요"}})


main()
