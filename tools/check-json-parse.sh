#!/usr/bin/env bash
# The JSON library parses without recursing, but copying, printing and comparing a value recurse
# once per level of its nesting: a deep enough text from outside ends the program at its first
# copy. Text from outside (the network, a child program, a friend, any file, the user's own stores
# included) is read through tessel::jsondepth::parse, which refuses it past a depth. Prints every
# other way into the library's parsers under Sources/ (parse, sax_parse, the binary formats, a
# stream's >> into a value, a _json literal), also through an alias of the type or of its
# namespace and split over lines, that tools/json-parse-allowed.txt does not list with the reason
# it is sound; fails when there is one, and on a listed one that is no longer there. accept() is
# not one: it builds no value and the parser under it does not recurse.
# Usage: tools/check-json-parse.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" <<'PYTHON'
import bisect, os, re, sys
from check_common import entries, files_under, finish, gone, LITERALS, read, without_comments

root = sys.argv[1]
listed_file = os.path.join(root, "tools", "json-parse-allowed.txt")
HELPER = os.path.join("Sources", "TesselCore", "JsonDepth.hpp")

# Comments out, string and character literals emptied to "" and ''; the lines kept.
texts = {rel: without_comments(read(os.path.join(root, rel)), LITERALS)
         for rel in sorted(files_under(root, "Sources", (".cpp", ".hpp", ".h"))) if rel != HELPER}

# The names of the library's namespace and of its value types, with every alias made of them
# anywhere under Sources/ (an alias in a header reaches the files that include it).
spaces = {"nlohmann"}
types = {"json", "ordered_json", "basic_json"}
def qualified(names):
    return r"(?:(?:::\s*)?(?:" + "|".join(map(re.escape, sorted(spaces))) + r")\s*::\s*)*"
def type_pattern():
    return (qualified(spaces) + r"(?:" + "|".join(map(re.escape, sorted(types))) + r")\b(?:\s*<[^;{}()]*?>)?")
while True:
    before = (len(spaces), len(types))
    for text in texts.values():
        for m in re.finditer(r"\bnamespace\s+(\w+)\s*=\s*" + qualified(spaces) + r"(?:" +
                             "|".join(map(re.escape, sorted(spaces))) + r")\b", text):
            spaces.add(m.group(1))
        for m in re.finditer(r"\busing\s+(\w+)\s*=\s*(?:typename\s+)?" + type_pattern() + r"\s*;", text):
            types.add(m.group(1))
        for m in re.finditer(r"\btypedef\s+" + type_pattern() + r"\s+(\w+)\s*;", text):
            types.add(m.group(1))
    if (len(spaces), len(types)) == before:
        break

TYPE = type_pattern()
# A template's parameter or a decltype names a value type only by its use: any name that says Json.
SOME_TYPE = r"(?:" + TYPE + r"|\b(?!jsondepth\b)\w*[Jj][Ss][Oo][Nn]\w*|\bdecltype\s*\([^;{}]*?\))"
READERS = r"(?:parse|sax_parse|from_cbor|from_msgpack|from_bson|from_ubjson|from_bjdata)"
CALL = re.compile(SOME_TYPE + r"\s*::\s*" + READERS + r"\s*(?:<[^;{}()]*?>\s*)?\(")
LITERAL = re.compile(r"(?:''|\"\")\s*_json\b(?!_)|\boperator\s*\"\"\s*_json\b(?!_)")
DECLARED = re.compile(TYPE + r"\s*&?\s+(\w+)\s*(?=[;=,){\[]|\(\s*\))")

found = []  # (file, line, the line's code)
for rel, text in texts.items():
    newlines = [k for k, ch in enumerate(text) if ch == "\n"]
    def line_of(pos):
        return bisect.bisect_left(newlines, pos) + 1
    lines = read(os.path.join(root, rel)).split("\n")
    hits = [m.start() for m in CALL.finditer(text)] + [m.start() for m in LITERAL.finditer(text)]
    values = set(DECLARED.findall(text))
    if values:
        name = r"(?:" + "|".join(map(re.escape, sorted(values))) + r")\b"
        for m in re.finditer(r"(?<![>])>>\s*(?:\*\s*)?(?:this\s*->\s*)?" + name +
                             r"|\boperator\s*>>\s*\([^;{}]*?,\s*" + name, text):
            hits.append(m.start())
    for number in sorted({line_of(pos) for pos in hits}):
        found.append((rel, number, lines[number - 1].strip()))

listed = {}
for number, entry in entries(listed_file):
    m = re.fullmatch(r"(\S+)\s+`([^`]+)`\s+(\S.*)", entry)
    if not m:
        print(f"tools/json-parse-allowed.txt:{number}: a path, the line of the parse in `backquotes` and the reason it is sound")
        sys.exit(1)
    listed[(m.group(1), m.group(2).strip())] = number

faults = 0
seen = set()
for rel, number, code in found:
    key = (rel, code)
    seen.add(key)
    if key in listed:
        continue
    print(f"{rel}:{number}: {code}: parses JSON without a bound on its nesting")
    faults += 1
for number, key in gone(listed, seen):
    print(f"tools/json-parse-allowed.txt:{number}: {key[0]} has no parse on the line `{key[1]}`")
    faults += 1
finish(faults, "faults: read outside text with tessel::jsondepth::parse (TesselCore/JsonDepth.hpp), or list",
       "a parse of the program's own text in tools/json-parse-allowed.txt with the reason it is sound")
PYTHON
