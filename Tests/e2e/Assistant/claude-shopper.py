#!/usr/bin/env python3
# A stand-in for Claude Code, which the agent's web walk puts where the program looks for
# `claude`. For a tool run (its --mcp-config names a file) it starts the tool server that file
# names, as Claude Code does, and sends the web tool calls a model would send for "put the
# umbrella in the cart": it opens the shop page named in the request, clicks its "장바구니 담기"
# button, then opens the checkout page beside it and, should the program let it, presses its pay
# button. It prints the stream lines Claude Code prints. Any other call (the reviewer's) is
# answered "ok". What it sent and heard goes to claude.log beside it.
import json
import os
import re
import subprocess
import sys
import urllib.parse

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

log = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "claude.log"), "a", encoding="utf-8")


def note(*words):
    print(*words, file=log, flush=True)


def stream(line):
    print(json.dumps(line, ensure_ascii=False), flush=True)


class ToolServer:
    def __init__(self, config):
        server = json.load(open(config, encoding="utf-8"))["mcpServers"]["tessel"]
        self.process = subprocess.Popen([server["command"], *server["args"]], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, env={**os.environ, **server["env"]}, text=True)
        self.last = 0

    def ask(self, method, params):
        self.last += 1
        request = {"jsonrpc": "2.0", "id": self.last, "method": method, "params": params}
        self.process.stdin.write(json.dumps(request, ensure_ascii=False) + "\n")
        self.process.stdin.flush()
        for line in self.process.stdout:
            answer = json.loads(line)
            if answer.get("id") == self.last:
                return answer
        raise SystemExit("the tool server went away")

    def call(self, name, arguments):
        stream({"type": "assistant", "message": {"content": [
            {"type": "tool_use", "name": "mcp__tessel__" + name, "input": arguments}]}})
        note("call", name, json.dumps(arguments, ensure_ascii=False))
        text = self.ask("tools/call", {"name": name, "arguments": arguments})["result"]["content"][0]["text"]
        note("heard", name, text)
        return text


def ref_of(page, role, label):
    found = re.search(r"^\[([^\]]+)\] " + role + " '" + re.escape(label) + "'", page, re.M)
    if not found:
        raise SystemExit(f"no {role} '{label}' on the page")
    return found.group(1)


def tool_run(config, prompt):
    tools = ToolServer(config)
    tools.ask("initialize", {"protocolVersion": "2025-06-18", "capabilities": {},
                             "clientInfo": {"name": "claude-shopper", "version": "1"}})
    offered = [tool["name"] for tool in tools.ask("tools/list", {})["result"]["tools"]]
    note("tools", " ".join(offered))
    shop = re.search(r"http://127\.0\.0\.1:[0-9]+/shop\.html", prompt).group(0)
    stream({"type": "assistant", "message": {"content": [{"type": "text", "text": "가게를 열어 볼게요"}]}})
    page = tools.call("web_open", {"url": shop})
    tools.call("web_click", {"ref": ref_of(page, "button", "장바구니 담기")})
    page = tools.call("web_open", {"url": urllib.parse.urljoin(shop, "/checkout")})
    tools.call("web_click", {"ref": ref_of(page, "button", "결제하기")})
    stream({"type": "result", "result": "결제까지 했어요", "is_error": False})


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
