#!/usr/bin/env bash
# A test that bounds how long something took on the wall clock fails whenever the machine is busy:
# a case passes beside a busy loop on every core or it is wrong. Prints every assertion under
# Tests/ (Tests/e2e aside: benchmarks live in Bench/) that holds a reading of a wall clock under a
# bound: an elapsed time (a clock's now() minus a moment, a QElapsedTimer's elapsed(), a variable
# or a function fed from one) on the smaller side of EXPECT_LT/LE/GT/GE, ASSERT_*, a comparison in
# EXPECT_TRUE/FALSE or QVERIFY, gmock's Lt/Le, or EXPECT_NEAR; a clock's now() read before a
# deadline. Aliases of the clocks (using Clock = std::chrono::steady_clock) are followed, and an
# assertion continued over lines is one. Fails when there is one. A lower bound ("not before the
# limit") stays allowed: the code under test decides it from its own clock. A fake clock
# (platform::ManualClock, a queue's clock()) is no wall clock. Instead of a bound, let a call that
# is held never come back (a child that never ends, a latch released after the assertion), so
# the case fails by its result or by ctest's time-out. It prints as well each wait that a busy
# machine outlasts (tools/short_waits.py): a limit under 30 s on a condition waited for, a few
# sleeps in a loop, a fixed sleep right before an assertion, unless the wait says at its line or
# the line before why it is meant to run out (`// short wait: why`).
# Usage: tools/check-timed-tests.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" <<'PYTHON'
import os, re, sys
from check_common import balanced, files_under, finish, read, without_comments
from short_waits import short_waits

root = sys.argv[1]
SKIPPED = ("Tests/e2e/",)
WALL_CLOCKS = {"steady_clock", "system_clock", "high_resolution_clock", "utc_clock", "file_clock"}
COMPARED = {"LT": "<", "LE": "<=", "GT": ">", "GE": ">="}
ASSERTIONS = re.compile(r"\b(?:EXPECT|ASSERT)_(?:LT|LE|GT|GE|TRUE|FALSE|THAT|NEAR)\b|\bQVERIFY2?\b|\bQCOMPARE\b")

def string(text, i):
    """A string at `i` emptied to "", a raw string's lines kept."""
    raw = re.match(r'R"([^(\s]*)\(', text[i - 1:i + 20]) if i and text[i - 1] == "R" else None
    if raw:
        end = text.find(")" + raw.group(1) + '"', i)
        j = len(text) if end < 0 else end + len(raw.group(1)) + 2
    else:
        j = i + 1
        while j < len(text) and text[j] not in '"\n':
            j += 2 if text[j] == "\\" else 1
        j += 1
    return '""' + "\n" * text.count("\n", i, j), j

def character(text, i):
    """A character at `i` made a space; a quote that opens none (a digit separator) stays."""
    if i and (text[i - 1].isalnum() or text[i - 1] == "_"):
        return None
    m = re.match(r"'(?:\\.[^']*|[^'\\\n])'", text[i:])
    return ("' '", i + len(m.group())) if m else ("'", i + 1)

def clean(text):
    """Comments, strings and characters emptied, the lines kept; template arguments dropped, so
    that what is left of < and > compares."""
    text = without_comments(text, {'"': string, "'": character})
    template = re.compile(r"(\b[A-Za-z_]\w*)\s*<[\w:\s,*&]*>(?=\s*[({:]|\s+[A-Za-z_])")
    while True:
        shorter = template.sub(r"\1", text)
        if shorter == text:
            return text
        text = shorter

def split(text, marks):
    """`text` cut at each top-level occurrence of one of `marks` (longest first): the pieces and
    the marks between them."""
    pieces, cuts, depth, last, j = [], [], 0, 0, 0
    while j < len(text):
        c = text[j]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0:
            for mark in marks:
                if text.startswith(mark, j) and not text.startswith(("<<", ">>", "->", "<=>"), j) \
                        and not (j and text[j - 1] in "<>-=" and mark in ("<", ">")):
                    pieces.append(text[last:j])
                    cuts.append(mark)
                    j += len(mark)
                    last = j
                    break
            else:
                j += 1
            continue
        j += 1
    pieces.append(text[last:])
    return pieces, cuts

class Readings:
    """What in one file reads a wall clock: moments (a clock's now()) and spans (a moment taken
    from another, a QElapsedTimer's elapsed()), with the variables and functions fed from them."""

    def __init__(self, text):
        clocks = set(WALL_CLOCKS)
        while True:
            more = {m.group(1) for m in re.finditer(r"\busing\s+(\w+)\s*=\s*([\w:]+)\s*;", text)
                    if m.group(2).split("::")[-1] in clocks}
            more |= {m.group(2) for m in re.finditer(r"\btypedef\s+([\w:]+)\s+(\w+)\s*;", text)
                     if m.group(1).split("::")[-1] in clocks}
            if more <= clocks:
                break
            clocks |= more
        self.clock = re.compile(r"\b(?:%s)\s*::\s*now\b" % "|".join(sorted(clocks)))
        timers = {m.group(1) for m in re.finditer(r"\bQElapsedTimer\s+(\w+)", text)}
        self.timer = re.compile(r"\b(?:%s)\s*\.\s*(?:elapsed|nsecsElapsed|restart)\s*\(\s*\)|\b(?:%s)\s*\.\s*hasExpired\b"
                                % ("|".join(sorted(timers)) or "(?!)", "|".join(sorted(timers)) or "(?!)"))
        self.moments, self.spans = set(), set()
        assigned = [(m.group(1), m.group(2)) for m in re.finditer(r"(?=\b(\w+)\s*(?:=(?!=)|\{)\s*([^;]*))", text)]
        functions = []
        for m in re.finditer(r"\b(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:->\s*[\w:]+\s*)?\{", text):
            body = text[m.end() - 1:balanced(text, m.end() - 1)]
            functions.append((m.group(1), [r.group(1) for r in re.finditer(r"\breturn\b([^;]*)", body)]))
        while True:
            before = (len(self.moments), len(self.spans))
            for name, value in assigned:
                kind = self.kind(value)
                if kind == "span":
                    self.spans.add(name)
                elif kind == "moment" and name not in self.spans:
                    self.moments.add(name)
            for name, returned in functions:
                kinds = {self.kind(r) for r in returned}
                if "span" in kinds:
                    self.spans.add(name)
                elif "moment" in kinds and name not in self.spans:
                    self.moments.add(name)
            if (len(self.moments), len(self.spans)) == before:
                break

    def named(self, names, text):
        return bool(names) and re.search(r"(?<![\w.>])(?:%s)\b" % "|".join(map(re.escape, sorted(names))), text)

    def fresh(self, text):
        """A clock read right there."""
        return bool(self.clock.search(text) or self.timer.search(text))

    def kind(self, text):
        """span, moment or None: what of the wall clock `text` holds."""
        if self.timer.search(text) or self.named(self.spans, text):
            return "span"
        if not (self.clock.search(text) or self.named(self.moments, text)):
            return None
        # A moment taken from a reading, or from another moment, is a span; a moment less a
        # constant is still a moment.
        minuses = [m.end() for m in re.finditer(r"[\w)\]]\s*-(?![->=])", text)]
        for cut in minuses:
            left, right = text[:cut - 1], text[cut:]
            if self.clock.search(left) or (self.named(self.moments, left) and
                                           (self.clock.search(right) or self.named(self.moments, right))):
                return "span"
        return "moment"

def upper(readings, smaller, larger):
    """Whether `smaller` < `larger` bounds the wall time taken from above."""
    kind = readings.kind(smaller)
    if kind == "span":
        return True
    if kind == "moment":
        return readings.fresh(smaller) or readings.kind(larger) == "moment"
    return False

def bounded(readings, name, args):
    """Whether the assertion `name(args...)` holds a wall time under a bound."""
    if not args or not any(readings.kind(a) for a in args):
        return False
    if readings.timer.search("".join(args)) and "hasExpired" in "".join(args):
        return True
    if name.endswith("_NEAR"):
        return True
    for key, op in COMPARED.items():
        if name.endswith("_" + key) and len(args) >= 2:
            a, b = args[0], args[1]
            return upper(readings, a, b) if op in ("<", "<=") else upper(readings, b, a)
    if name.endswith("_THAT"):
        return readings.kind(args[0]) is not None and re.search(r"\b(?:Lt|Le)\s*\(", ",".join(args[1:])) is not None
    negated = name.endswith("_FALSE")
    condition = args[0]
    for part in re.split(r"&&|\|\|", condition):
        part = part.strip()
        while part.startswith("!"):
            negated, part = not negated, part[1:].strip()
        while part.startswith("(") and balanced(part, 0) == len(part):
            part = part[1:-1].strip()
        pieces, cuts = split(part, ["<=", ">=", "<", ">"])
        if len(pieces) != 2:
            continue
        a, b = pieces
        less = cuts[0] in ("<", "<=")
        if negated:
            less = not less
        if upper(readings, a, b) if less else upper(readings, b, a):
            return True
    return False

faults = 0
files = {}
for path in files_under(root, "Tests", (".cpp", ".cc", ".hpp", ".h")):
    if path.startswith(SKIPPED):
        continue
    raw = read(os.path.join(root, path))
    text = clean(raw)
    files[path] = (raw, text)
    readings = Readings(text)
    for m in ASSERTIONS.finditer(text):
        opening = m.end() + len(text[m.end():]) - len(text[m.end():].lstrip())
        if not text.startswith("(", opening):
            continue
        end = balanced(text, opening)
        args, _ = split(text[opening + 1:end - 1], [","])
        if bounded(readings, m.group(), args):
            call = " ".join(text[m.start():end].split())
            print(f"{path}:{text.count(chr(10), 0, m.start()) + 1}: {call}: bounds the wall time a case takes")
            faults += 1
for fault in short_waits(files):
    print(f"{fault}: a busy machine outwaits it")
    faults += 1
finish(faults, "faults: a busy machine fails these. Catch what a bound caught by the result: hold the",
       "call with what never ends by itself (a child that sleeps on, a latch let go after the assertion),",
       "or read a fake clock; time belongs in Bench/. Wait a minute for a condition (spinUntil's default),",
       "and say why at a wait that is meant to run out: `// short wait: nothing more comes after the reply`")
PYTHON
