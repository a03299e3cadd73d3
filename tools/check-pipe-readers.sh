#!/usr/bin/env bash
# Every script of the project runs under `set -o pipefail`. A pipe's last reader that stops before
# the end of its input (head, grep -q, -l or -m, read, an awk that exits, a sed that quits) kills
# the writer with SIGPIPE whenever the writer still has more to write: a growing file, a loop,
# output past one buffer. The pipe then fails with 141 although the reader found what it looked
# for, so a walk ends at random, or a negated check (`! a | grep -q b`) passes on what it should
# have caught. A reader in a pipe reads to the end instead: `sed -n 1p` for the first line,
# `grep PATTERN >/dev/null` for a match. Prints every pipe into a reader that stops early, in the
# shell scripts under Tests/, tools/ and .ci/, and fails when there is one: a grep's options are
# read in any order, and a pipe continued on the next line (after a `|` or a backslash) is one.
# Usage: tools/check-pipe-readers.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" <<'PYTHON'
import os, re, sys
from check_common import finish

root = sys.argv[1]
# A pipe (also `|&`) into a command, after any variable assignments put before it.
PIPE = r"(?<![|>])\|&?\s*(?:[A-Za-z_]\w*=\S*\s+)*(?:command\s+|exec\s+)?"
# A grep option, in any place among its words, that ends the read at a match.
GREP_STOPS = r"(?:-[A-Za-z]*[qlm]|--quiet|--silent|--max-count|--files-with-matches)(?![A-Za-z-])"
EARLY = [
    (re.compile(PIPE + r"head\b"), "head stops after its lines"),
    (re.compile(PIPE + r"grep\b[^|;&)]*?\s" + GREP_STOPS), "grep -q, -l or -m stops at its match"),
    (re.compile(PIPE + r"read\b"), "read takes one line and stops"),
    (re.compile(PIPE + r"awk\b(?:(?!\bEND\b)[^|])*\bexit\b"), "an awk that exits stops reading"),
    (re.compile(PIPE + r"sed\b[^|]*(?:^|[\s;{'\"])q\d*\s*(?:$|[;}'\"])"), "a sed that quits stops reading"),
]

def commands(path):
    """(line number, code) of each command of the file, a line continued by `\` or after a `|`
    joined to the next, comments out."""
    joined, first = "", None
    for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
        code = re.sub(r"(^|\s)#.*", "", line.rstrip("\n"))
        first = first or number
        if code.endswith("\\"):
            joined += code[:-1] + " "
            continue
        joined += code
        if re.search(r"(?<!\|)\|&?\s*$", code):
            joined += " "
            continue
        yield first, joined
        joined, first = "", None
    if joined:
        yield first, joined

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
    for number, code in commands(path):
        for pattern, why in EARLY:
            if pattern.search(code):
                print(f"{os.path.relpath(path, root)}:{number}: {code.strip()}: {why}")
                faults += 1
finish(faults, "faults: a pipe's reader reads to the end under pipefail (sed -n 1p, grep PATTERN >/dev/null)")
PYTHON
