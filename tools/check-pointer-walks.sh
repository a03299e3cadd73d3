#!/usr/bin/env bash
# The desktop walks that drive the pointer (move it, click, press or release a button) are the ones
# a loaded machine can beat to what they aim at, so tools/test.sh gives them, and only them, a
# second run: each carries the label pointer-walk. Prints every walk of the build tree whose script
# drives the pointer but lacks the label, and every one labelled that drives nothing, and fails
# when there is one.
#
# The walks, their scripts and their labels are read from ctest in BUILD (its CMake files are the
# ones that made them). A script drives the pointer when its own code, a helper it sources or a
# script it runs holds an xdotool pointer command, or calls a shell function that does (also
# through other functions); a helper that is only sourced drives nothing until one of its
# functions is called. The command is also seen through a variable or an array that holds it, on
# a line continued by a backslash, and with its pointer command quoted.
# Usage: tools/check-pointer-walks.sh BUILD [CTEST]
set -euo pipefail
build=$(cd "$1" && pwd)
ctest=${2:-ctest}
tests=$(mktemp)
trap 'rm -f "$tests"' EXIT
"$ctest" --test-dir "$build" --show-only=json-v1 -L '^e2e$' >"$tests"
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$tests" <<'PYTHON'
import json, os, re, sys
from check_common import finish

POINTER = re.compile(r"\bxdotool\b[^|;&)\n]*?\s[\"']?(mousemove|mousemove_relative|click|mousedown|mouseup)\b")
# A variable or an array that holds the command: `x=xdotool`, `x=$(command -v xdotool)`, `x=(xdotool --sync)`.
HOLDS_XDOTOOL = re.compile(r"(?:^|[\s;&|(])(?:(?:local|declare|readonly|export|typeset)\s+(?:-\w+\s+)*)?([A-Za-z_]\w*)="
                           r"\(?[\"']?(?:\$\((?:command\s+-v|which|type\s+-P)\s+)?[^\s;\"')]*\bxdotool\b")
FUNCTION = re.compile(r"^(\s*)(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)\s*\{")
# A file a script sources or runs, named from its own folder or the walk's.
NAMED = re.compile(r'(\$here|\$\(dirname "\$0"\)|\$\(dirname "\$\{BASH_SOURCE\[0\]\}"\)|\$root/Tests/e2e)/([\w./-]+\.sh)\b')
SOURCES = re.compile(r'^\s*(?:source|\.)\s+(\S+)')

def code_lines(path):
    """The file's lines without comments (a whole-line comment, or one after a space), a line
    continued by a backslash joined to the next."""
    lines, joined = [], ""
    for line in open(path, encoding="utf-8", errors="replace"):
        if line.lstrip().startswith("#"):
            line = "\n"
        else:
            line = re.sub(r"\s#\s.*$", "", line.rstrip("\n")) + "\n"
        if line.endswith("\\\n"):
            joined += line[:-2] + " "
            continue
        lines.append(joined + line)
        joined = ""
    if joined:
        lines.append(joined + "\n")
    return lines

def split(path):
    """(the code outside any function, {function name: its body}) of one shell file."""
    lines = code_lines(path)
    outside, bodies, i = [], {}, 0
    while i < len(lines):
        m = FUNCTION.match(lines[i])
        if not m:
            outside.append(lines[i])
            i += 1
            continue
        name, indent, rest = m.group(2), m.group(1), lines[i][m.end():]
        if rest.count("{") + 1 <= rest.count("}"):
            bodies[name] = rest  # a function on one line
            i += 1
            continue
        j = i + 1
        while j < len(lines) and not re.match(re.escape(indent) + r"\}", lines[j]):
            j += 1
        bodies[name] = "".join(lines[i + 1:j])
        i = j + 1
    return "".join(outside), bodies

def files_of(script):
    """The script and every file it sources or runs, also through those files; paths it sources
    that cannot be told are returned apart."""
    walk_folder = os.path.dirname(script)
    seen, todo, unknown = [], [script], []
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.append(path)
        own_folder = os.path.dirname(path)
        for line in code_lines(path):
            named = NAMED.findall(line)
            for base, rel in named:
                folder = own_folder if "BASH_SOURCE" in base else walk_folder
                if base == "$root/Tests/e2e":
                    folder = os.path.join(walk_folder[: walk_folder.rindex("/Tests/e2e")], "Tests", "e2e")
                found = os.path.normpath(os.path.join(folder, rel))
                if os.path.isfile(found):
                    todo.append(found)
                else:
                    unknown.append(f"{path}: {base}/{rel}")
            m = SOURCES.match(line)
            if m and not named and not m.group(1).startswith(("/dev/", "<(")):
                unknown.append(f"{path}: {line.strip()}")
    return seen, unknown

def calls(code, name):
    return re.search(r"(?<![\w$.{/-])" + re.escape(name) + r"(?![\w=/-])", code) is not None

def drives(script):
    """How the script drives the pointer ("file: the line", or "a function: the chain"), or None;
    and what it sources that cannot be told."""
    files, unknown = files_of(script)
    tops, bodies = [], {}
    for path in files:
        top, own = split(path)
        tops.append((path, top))
        bodies.update(own)
    # The command named through a variable reads as the command itself.
    held = {name for _, top in tops for name in HOLDS_XDOTOOL.findall(top)}
    held |= {name for body in bodies.values() for name in HOLDS_XDOTOOL.findall(body)}
    if held:
        use = re.compile(r"\$\{?(?:" + "|".join(map(re.escape, sorted(held))) + r")(?:\[[@*]\])?\}?(?!\w)")
        tops = [(path, use.sub("xdotool", top)) for path, top in tops]
        bodies = {name: use.sub("xdotool", body) for name, body in bodies.items()}
    pointing = {}
    for name, body in bodies.items():
        m = POINTER.search(body)
        if m:
            pointing[name] = f"{name} (xdotool {m.group(1)})"
    grown = True
    while grown:
        grown = False
        for name, body in bodies.items():
            if name in pointing:
                continue
            through = next((other for other in pointing if other != name and calls(body, other)), None)
            if through:
                pointing[name] = f"{name} > {pointing[through]}"
                grown = True
    for path, top in tops:
        m = POINTER.search(top)
        if m:
            return f"{os.path.basename(path)}: xdotool {m.group(1)}", unknown
        for name in pointing:
            if calls(top, name):
                return f"{os.path.basename(path)}: {pointing[name]}", unknown
    return None, unknown

faults = 0
for test in json.load(open(sys.argv[1]))["tests"]:
    command = test.get("command") or []
    if len(command) < 2 or not command[0].endswith("/e2e-harness.sh"):
        continue
    labels = next((p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"), [])
    how, unknown = drives(command[1])
    for what in unknown:
        print(f"{test['name']}: cannot tell what this sources or runs: {what}")
        faults += 1
    if how and "pointer-walk" not in labels:
        print(f"{test['name']}: drives the pointer ({how}) but lacks the label pointer-walk")
        faults += 1
    elif not how and "pointer-walk" in labels:
        print(f"{test['name']}: carries the label pointer-walk but {os.path.basename(command[1])} drives no pointer")
        faults += 1
finish(faults, "faults: label each walk that drives the pointer, and only those, pointer-walk in",
       "Tests/e2e/CMakeLists.txt, and name the files a walk sources from its own folder or the walk's")
PYTHON
