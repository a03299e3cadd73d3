#!/usr/bin/env bash
# Every script of the project runs under `set -o pipefail`. A pipe's last reader that stops before
# the end of its input (head, grep -q or -m, an awk that exits, a sed that quits) kills the writer
# with SIGPIPE whenever the writer still has more to write: a growing file, a loop, output past one
# buffer. The pipe then fails with 141 although the reader found what it looked for, so a walk ends
# at random, or a negated check (`! a | grep -q b`) passes on what it should have caught. A reader
# in a pipe reads to the end instead: `sed -n 1p` for the first line, `grep PATTERN >/dev/null` for
# a match. Prints every pipe into a reader that stops early, in the shell scripts under Tests/,
# tools/ and .ci/, and fails when there is one.
# Usage: tools/check-pipe-readers.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PYTHON'
import os, re, sys

root = sys.argv[1]
PIPE = r"(?<![|>])\|\s*"
EARLY = [
    (re.compile(PIPE + r"head\b"), "head stops after its lines"),
    (re.compile(PIPE + r"grep\s+(?:-[A-Za-z]*[qm]|--quiet|--silent|--max-count)"), "grep -q or -m stops at its match"),
    (re.compile(PIPE + r"awk\b(?:(?!\bEND\b)[^|])*\bexit\b"), "an awk that exits stops reading"),
    (re.compile(PIPE + r"sed\b[^|]*(?:^|[\s;{'\"])q\d*\s*(?:$|[;}'\"])"), "a sed that quits stops reading"),
]

def scripts():
    for top in ("Tests", "tools", ".ci"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                if name.endswith(".sh"):
                    yield path
                elif "." not in name:
                    with open(path, "rb") as file:
                        head = file.readline()
                    if head.startswith(b"#!") and re.search(rb"\b(ba)?sh\b", head):
                        yield path

faults = 0
for path in sorted(scripts()):
    for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
        code = re.sub(r"(^|\s)#.*", "", line)
        for pattern, why in EARLY:
            if pattern.search(code):
                print(f"{os.path.relpath(path, root)}:{number}: {line.strip()}: {why}")
                faults += 1
if faults:
    print(f"{faults} faults: a pipe's reader reads to the end under pipefail (sed -n 1p, grep PATTERN >/dev/null)")
    sys.exit(1)
PYTHON
