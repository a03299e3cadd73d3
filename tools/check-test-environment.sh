#!/usr/bin/env bash
# A test program runs its cases one after another in one process, in any order: a case that sets an
# environment variable (a settings folder, TMPDIR, a bus address) and leaves it set hands it to the
# cases after it, which then read a folder that is gone or a server that is not theirs. A case sets
# one through testsupport::ScopedVariable (Tests/Support/ScopedVariable.hpp), which puts the old
# value back when its scope ends. Prints every other call that changes the environment in a file
# under Tests/ that tools/test-environment.txt does not list with the reason it is sound, and fails
# when there is one; also fails on a listed file that no longer changes the environment.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PYTHON'
import os, re, sys

root = sys.argv[1]
CHANGES = re.compile(r"(?<![\w.>])(?:::)?(setenv|unsetenv|putenv|clearenv|qputenv|qunsetenv)\s*\(")
OWN = "Tests/Support/ScopedVariable.hpp"

listed = {}
for line in open(os.path.join(root, "tools", "test-environment.txt"), encoding="utf-8"):
    if line.strip() and not line.startswith("#"):
        path, _, why = line.strip().partition(" ")
        listed[path] = why

found = {}
for folder, _, files in os.walk(os.path.join(root, "Tests")):
    for name in sorted(files):
        if not name.endswith((".cpp", ".hpp", ".h")):
            continue
        path = os.path.relpath(os.path.join(folder, name), root)
        if path == OWN:
            continue
        for number, line in enumerate(open(os.path.join(root, path), encoding="utf-8", errors="replace"), 1):
            code = line.split("//", 1)[0]
            if CHANGES.search(code):
                found.setdefault(path, []).append(f"{path}:{number}: {line.strip()}")

faults = 0
for path, lines in sorted(found.items()):
    if path in listed:
        continue
    for line in lines:
        print(f"{line}: changes the environment without testsupport::ScopedVariable")
        faults += 1
for path in sorted(set(listed) - set(found)):
    print(f"tools/test-environment.txt lists {path}, which no longer changes the environment")
    faults += 1
if faults:
    print(f"{faults} faults: set a variable for a case through testsupport::ScopedVariable, or list the file")
    print("in tools/test-environment.txt with how it puts back what it changed")
    sys.exit(1)
PYTHON
