#!/usr/bin/env bash
# A test case that changes the process's environment by hand and then fails an assertion leaves
# the change to every case after it. Prints every change of the environment under Tests/ (a call
# of setenv, unsetenv, putenv, clearenv, qputenv or qunsetenv, one taken by its address, or a
# write to environ) that tools/test-environment.txt does not list, each by its own call, with how
# it is put back in a scope; fails when there is one, and on a listed call that is no longer there.
# testsupport::ScopedVariable is the way for a case to set one.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" <<'PYTHON'
import os, re, sys
from check_common import files_under, finish, read

root = sys.argv[1]
CHANGES = re.compile(r"(?<![\w.>])(?:::|std::)?(?:setenv|unsetenv|putenv|clearenv|qputenv|qunsetenv)\b"
                     r"|(?<![\w.>])(?:::)?environ\b(?=\s*(?:\[[^]]*\]\s*)?=(?!=))")
OWN = "Tests/Support/ScopedVariable.hpp"
LIST = "tools/test-environment.txt"

def clean(text):
    """Comments out, the lines kept."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group().count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)

def call_at(text, start):
    """The call (or the use) that starts at `start`: up to its closing parenthesis, else to the
    end of its statement; its white space made one space."""
    end = start
    while end < len(text) and (text[end].isalnum() or text[end] in "_:"):
        end += 1
    rest = text[end:]
    if rest.lstrip().startswith("("):
        depth, j = 0, end + len(rest) - len(rest.lstrip())
        while j < len(text):
            depth += {"(": 1, ")": -1}.get(text[j], 0)
            j += 1
            if depth == 0:
                break
        end = j
    else:
        end = min((k for k in (text.find(";", end), text.find("\n", end)) if k >= 0), default=len(text))
    return " ".join(text[start:end].split())

listed = {}  # (path, call) -> [line numbers in the list]
for number, line in enumerate(open(os.path.join(root, LIST), encoding="utf-8"), 1):
    if not line.strip() or line.startswith("#"):
        continue
    m = re.match(r"(\S+)\s+`([^`]+)`\s+(\S.*)", line.strip())
    if not m:
        print(f"{LIST}:{number}: a path, the call in backquotes and how it is put back")
        sys.exit(1)
    listed.setdefault((m.group(1), " ".join(m.group(2).split())), []).append(number)

faults = 0
for path in files_under(root, "Tests", (".cpp", ".hpp", ".h")):
    if path == OWN:
        continue
    text = clean(read(os.path.join(root, path)))
    for m in CHANGES.finditer(text):
        call = call_at(text, m.start())
        if listed.get((path, call)):
            listed[(path, call)].pop()
            continue
        print(f"{path}:{text.count(chr(10), 0, m.start()) + 1}: {call}: changes the environment without testsupport::ScopedVariable")
        faults += 1
for (path, call), numbers in sorted(listed.items()):
    for number in numbers:
        print(f"{LIST}:{number}: {path} has no call {call}")
        faults += 1
finish(faults, "faults: set a variable for a case through testsupport::ScopedVariable, or list the call",
       f"in {LIST} with how its scope puts back what it changed")
PYTHON
