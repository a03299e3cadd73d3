#!/usr/bin/env bash
# The rule of the layers (docs/ARCHITECTURE.md): a file under Sources/ includes only rooms of its
# own level or below. Prints each include that reaches up and fails when there is one.
#   0 TesselCore   1 Platform, TabHost   2 Platform/qt, ViewKit, Vision   3 Desktop, Media
#   4 Kettlemoor's rooms (Models, Services, the features)   5 Kettlemoor/App, Kettlemoor/UI
#   6 Kettlemoor/Browser   7 Kettlemoor/main, AppIcons
# Kettlemoor's rooms stand in one order among themselves, lowest first: a file in a room includes
# only its own room and those listed before it. A new room takes its place in this list.
# An include is read in each form: "…" or <…>, a path from Sources/ or from the file's own folder
# (also with ..), and a directive continued on the next line or with a comment inside.
rooms="Models Services Metrics Cleaner Sprite AIDraw Assistant Pet Updates Drift Social Mail Agent Eds"
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" "$rooms" <<'PYTHON'
import os, re, sys
from check_common import files_under, finish

root, rooms = sys.argv[1], sys.argv[2].split()
sources = os.path.join(root, "Sources")
rank = {room: i for i, room in enumerate(rooms)}
LEVELS = [(r"TesselCore/", 0), (r"Platform/qt/", 2), (r"(Platform|TabHost)/", 1), (r"(ViewKit|Vision)/", 2),
          (r"(Desktop|Media)/", 3), (r"Kettlemoor/(App|UI)/", 5), (r"Kettlemoor/Browser/", 6),
          (r"(Kettlemoor/main|AppIcons)/", 7), (r"Kettlemoor/[^/]+/", 4)]
INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')

def level(path):
    return next((n for pattern, n in LEVELS if re.match(pattern, path)), -1)

def room(path):
    return path.split("/")[1] if re.match(r"Kettlemoor/[^/]+/", path) else ""

def directives(path):
    """(line number, text) of each line of the file, one continued by a backslash joined to the
    next, comments out."""
    joined, first = "", None
    for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
        line = line.rstrip("\n")
        first = first or number
        if line.endswith("\\"):
            joined += line[:-1]
            continue
        yield first, re.sub(r"//.*", "", re.sub(r"/\*.*?\*/", " ", joined + line))
        joined, first = "", None

faults = 0
for path in files_under(root, "Sources", (".cpp", ".hpp", ".h", ".inl", ".ipp")):
    rel = os.path.relpath(path, "Sources")
    for line, text in directives(os.path.join(root, path)):
        m = INCLUDE.match(text)
        if not m:
            continue
        quoted, angled = m.group(1), m.group(2)
        target = os.path.normpath(quoted or angled)
        if quoted:
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), quoted))
            if quoted.startswith(".") or os.path.isfile(os.path.join(sources, beside)):
                target = beside
        own, reached = level(rel), level(target)
        where = f"Sources/{rel}:{line}"
        if own >= 0 and reached > own:
            print(f"{where}: includes {target} (level {reached}) from level {own}")
            faults += 1
        elif own == 4 and reached == 4:
            came, went = room(rel), room(target)
            if came not in rank or went not in rank:
                print(f"{where}: the room {went if came in rank else came} is not in the order of the rooms")
                faults += 1
            elif rank[went] > rank[came]:
                print(f"{where}: includes {target} (room {went}) from the room {came} below it")
                faults += 1
finish(faults, "faults in the rule of the layers")
PYTHON
