#!/usr/bin/env bash
# Nothing outside holds the main thread: a call that waits for a desktop service or a daemon (the
# sound server, GIO's metadata service, Evolution's, the keyring, Avahi, any D-Bus peer) runs on a
# thread of its own with a deadline. Prints every use of such a call under Sources/ that
# tools/service-calls.txt does not list with the thread it runs on and its deadline, and fails when
# there is one; also fails on a listed one that is no longer there. A use is counted in the
# function it stands in: a second use there, or one in another function, needs its own review.
#
# The calls, by name: PulseAudio's simple API (pa_simple_new, _read, _write, _drain, _flush,
# _get_latency), GIO's file attributes (g_file_query_info, g_file_set_attribute*,
# g_file_query_writable_namespaces, ...), every C call whose name ends in _sync (GIO, D-Bus,
# Evolution, libsecret), Avahi's client calls that go over D-Bus, and in files that use QtDBus its
# blocking ones: call() and callWithArgumentList() on a connection or an interface, QDBusInterface
# (made, it asks the peer for its interface) and the bus daemon's questions (isServiceRegistered,
# serviceOwner, ...). So are the waits for a thread that waits for a service: call() in files that
# use Evolution's thread (EdsThread, EdsSession) and run() in files that use a TimedWorker. A name
# counts wherever it stands outside comments and strings: called with or without its namespace, in
# a lambda, split over lines or continued with a backslash, where it is taken for a pointer, a
# `using` or a macro that another name then calls, and where a macro pastes it together with ##.
# Usage: tools/check-service-calls.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" <<'PYTHON'
import bisect, os, re, sys
from check_common import entries, files_under, finish, gone, LITERALS, pieces, read

root = sys.argv[1]
listed_file = os.path.join(root, "tools", "service-calls.txt")

def clean(text):
    """Lines continued with a backslash joined, as the compiler joins them; then comments out and
    string and character literals emptied to "" and ''. Returns the text and what gives, for a
    place in it, the line it came from."""
    # Where each join falls in the joined text, and where its line breaks stand.
    joins = [m.start() - 2 * k for k, m in enumerate(re.finditer(r"\\\n", text))]
    text = text.replace("\\\n", "")
    breaks = [m.start() for m in re.finditer("\n", text)]
    out, spans, size = [], [], 0  # spans: where each piece starts in the result and in the text, kept whole
    for start, piece in pieces(text, LITERALS):
        out.append(piece)
        spans.append((size, start, text.startswith(piece, start)))
        size += len(piece)
    starts = [made for made, _, _ in spans]

    def line(place):
        made, start, kept = spans[bisect.bisect_right(starts, place) - 1]
        place = start + (place - made) if kept else start
        return 1 + bisect.bisect_left(breaks, place) + bisect.bisect_right(joins, place)
    return "".join(out), line

raw = {rel: read(os.path.join(root, rel)) for rel in sorted(files_under(root, "Sources", (".cpp", ".hpp", ".h")))}
texts = {rel: clean(text) for rel, text in raw.items()}

def opened(head, classes):
    """What a brace outside every function opens, read from the text before it: ("class", its
    name), ("function", the name of the function, or of the variable it initialises, qualified by
    the classes around it), or ("open", None) for a namespace, a linkage block and what has no
    name."""
    head = re.sub(r"\btemplate\s*<[^<>]*(?:<[^<>]*>[^<>]*)*>", " ", head)
    head = re.sub(r"^\s*(?:(?:public|private|protected)\s*:\s*)+", "", head).strip()
    if re.search(r"\bnamespace\b", head) or re.match(r'extern\s*""', head):
        return "open", None
    kind = re.match(r"(?:typedef\s+)?(?:class|struct|union|enum)\b(?:\s+(?:class|struct)\b)?"
                    r"(?:\s*(?:alignas\([^)]*\)|\[\[[^\]]*\]\]))*\s*(\w+)?", head)
    if kind:
        return ("class", kind.group(1)) if kind.group(1) else ("open", None)
    operator = re.search(r"((?:\w+\s*::\s*)*operator\s*(?:\(\)|[^\s(]+))\s*\(", head)
    first = re.search(r"[(]|(?<![=!<>])=(?!=)", head)
    if operator and (not first or operator.start() <= first.start()):
        name = operator.group(1)
    elif first and first.group() == "(":
        named = re.search(r"((?:\w+\s*(?:<[^<>()]*>)?\s*::\s*)*~?\w+)\s*(?:<[^<>()]*>)?\s*$", head[:first.start()])
        if not named:
            return "open", None
        name = named.group(1)
    else:
        named = re.search(r"(\w+)\s*(?:\[[^\]]*\]\s*)*$", head[:first.start()] if first else head)
        if not named:
            return "open", None
        name = named.group(1)
    name = re.sub(r"\s+", "", name)
    return "function", name if "::" in name else "::".join(classes + [name])

def scopes(text):
    """(where, the function from there on, or None outside every function) at each place of
    `text` where that changes, in order. Directives stand outside: a macro's body is read where
    the macro is used."""
    plain = re.sub(r"(?m)^[ \t]*#.*$", lambda m: " " * len(m.group()), text)
    marks, stack, head = [(0, None)], [], 0  # stack: (kind, name) of each open brace
    for m in re.finditer(r"[{};]", plain):
        at = m.start()
        inside = any(kind in ("function", "expression") for kind, _ in stack)
        if m.group() == "{":
            if inside:
                stack.append(("block", None))
                continue
            text_before = plain[head:at]
            kind, name = opened(text_before, [name for kind, name in stack if kind == "class"])
            # A brace inside the parentheses of what comes before a body (a lambda in an
            # initialiser of a constructor): that body's head goes on past it.
            if kind != "class" and text_before.count("(") > text_before.count(")"):
                kind = "expression"
            stack.append((kind, name))
            if kind in ("function", "expression"):
                marks.append((at, name))
            if kind == "expression":
                continue
        elif m.group() == "}":
            kind, _ = stack.pop() if stack else ("open", None)
            if kind in ("function", "expression"):
                marks.append((at + 1, None))
            if kind in ("block", "expression"):
                continue
        elif inside:
            continue
        head = at + 1
    return marks

def scope_at(marks, where):
    return marks[bisect.bisect_right([place for place, _ in marks], where) - 1][1]

def uses(rel, names, headers):
    """Whether the file, or the header of the same name beside it, names one of `names` or
    includes one of `headers`."""
    stem = os.path.splitext(rel)[0]
    own = [other for other in dict.fromkeys([rel, stem + ".hpp", stem + ".h"]) if other in texts]
    return any(names.search(texts[other][0]) for other in own) or any(
        headers.match(path) for other in own for path in re.findall(r'(?m)^[ \t]*#[ \t]*include[ \t]*["<]([^">]+)', raw[other]))

# Calls that wait for a service, by their names.
NAMED = [
    (re.compile(r"\bpa_simple_(?:new|write|drain|flush|get_latency)\b|\bpa_simple_read\b"), "the sound server"),
    (re.compile(r"\bg_file_(?:query_info|query_filesystem_info|query_writable_namespaces|query_settable_attributes"
                r"|set_attributes?(?:_\w+)?)\b"), "GIO's metadata service (gvfs)"),
    (re.compile(r"\b\w+_sync\b"), "a service, synchronously"),
    (re.compile(r"\bavahi_(?:client_new|client_free|simple_poll_loop|simple_poll_iterate"
                r"|entry_group_(?!is_empty\b|get_)\w+|\w+_(?:browser|resolver)_(?:new|free))\b"), "Avahi over D-Bus"),
]
# QtDBus's blocking calls, in files that use QtDBus; its types' names grow with every alias made of
# them anywhere under Sources/ (an alias in a header reaches the files that include it).
dbus_types = set()
for text, _ in texts.values():
    dbus_types.update(re.findall(r"\bQDBus\w*", text))
dbus_types.update({"QDBusConnection", "QDBusInterface", "QDBusAbstractInterface", "QDBusConnectionInterface"})
while True:
    before = len(dbus_types)
    names = "|".join(map(re.escape, sorted(dbus_types)))
    for text, _ in texts.values():
        dbus_types.update(re.findall(r"\busing\s+(\w+)\s*=\s*(?:::\s*)?(?:" + names + r")\b", text))
        dbus_types.update(re.findall(r"\btypedef\s+(?:::\s*)?(?:" + names + r")\b[^;]*?(\w+)\s*;", text))
    if len(dbus_types) == before:
        break
DBUS_USE = re.compile(r"\b(?:" + "|".join(map(re.escape, sorted(dbus_types))) + r")\b")
DBUS = [
    (re.compile(r"(?:\.|->|::)\s*(call|callWithArgumentList)\b"), "a D-Bus peer"),
    (re.compile(r"\b(QDBusInterface)\b"), "a D-Bus peer, asked for its interface"),
    (re.compile(r"\b(isServiceRegistered|registeredServiceNames|serviceOwner|servicePid|serviceUid|startService)\b"),
     "the bus daemon"),
]
# Helpers that wait for a thread of their own, which waits for a service: in the files that use one
# (it, or the header of the same name beside it, names the helper or includes its header; any
# header of Evolution's layer reaches its thread).
HELPERS = [
    (re.compile(r"\b(?:EdsThread|EdsSession)\b"), re.compile(r"Kettlemoor/Eds/"),
     re.compile(r"(?:\.|->|::)\s*(call)\b"), "Evolution's thread, which waits for Evolution Data Server"),
    (re.compile(r"\bTimedWorker\b"), re.compile(r"Platform/TimedWorker\.hpp$"),
     re.compile(r"(?:\.|->|::)\s*(run)\b"), "a TimedWorker, which waits for its service"),
]

# Function-like macros that paste names together: each use is read as what it expands to.
DEFINE = re.compile(r"(?m)^[ \t]*#[ \t]*define[ \t]+(\w+)(\(([^)]*)\))?(.*)$")
pasting = {}
for text, _ in texts.values():
    for m in DEFINE.finditer(text):
        if m.group(2) and "##" in m.group(4):
            pasting[m.group(1)] = ([p.strip() for p in m.group(3).split(",") if p.strip()], m.group(4))

def arguments(text, start):
    """The arguments of the parenthesis that opens at `start`, split at its own commas."""
    found, depth, begin = [], 0, start + 1
    for i in range(start, len(text)):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            depth -= 1
            if depth == 0:
                return found + [text[begin:i].strip()]
        elif text[i] == "," and depth == 1:
            found.append(text[begin:i].strip())
            begin = i + 1
    return None

def expansions(text):
    """(where, what it expands to) of each use of a pasting macro in `text`, and of each object-like
    macro defined there that pastes."""
    for m in DEFINE.finditer(text):
        if not m.group(2) and "##" in m.group(4):
            yield m.start(4), re.sub(r"\s*##\s*", "", m.group(4))
    if not pasting:
        return
    for m in re.finditer(r"\b(" + "|".join(map(re.escape, pasting)) + r")\s*\(", text):
        line = text[text.rfind("\n", 0, m.start()) + 1:m.start()]
        if re.fullmatch(r"[ \t]*#[ \t]*define[ \t]*", line):
            continue
        values = arguments(text, m.end() - 1)
        if values is None:
            continue
        params, body = pasting[m.group(1)]
        given = dict(zip(params, values))
        if "..." in params:
            given["__VA_ARGS__"] = ", ".join(values[params.index("..."):])
        made = re.sub(r"\b\w+\b", lambda word: given.get(word.group(), word.group()), body)
        yield m.start(), re.sub(r"\s*##\s*", "", made)

found = {}  # (file, call, function or None) -> [(line, service)] of each use
for rel, (text, at) in texts.items():
    patterns = list(NAMED) + (DBUS if DBUS_USE.search(text) else [])
    patterns += [(call, service) for names, headers, call, service in HELPERS if uses(rel, names, headers)]
    marks, seen = [], set()  # the file's functions, read once it has a call
    def record(name, where, service):
        if (name, where) in seen:  # a D-Bus call() in a file that uses Evolution's thread too
            return
        seen.add((name, where))
        if not marks:
            marks.extend(scopes(text))
        found.setdefault((rel, name, scope_at(marks, where)), []).append((at(where), service))
    for pattern, service in patterns:
        for m in pattern.finditer(text):
            record(m.group(m.lastindex or 0), m.start(), service)
    for where, made in expansions(text):
        for pattern, service in patterns:
            for m in pattern.finditer(made):
                record(m.group(m.lastindex or 0), where, service)

def named(name, scope):
    return f"{name} in {scope}" if scope else name

listed, counts, faults = {}, {}, 0
for number, entry in entries(listed_file):
    m = re.fullmatch(r"(\S+)\s+(\w+)(?:\s+in\s+([^\s|]+))?(?:\s+×([1-9]\d*))?\s*\|\s*([^|]*\S)\s*\|\s*([^|]*\S)\s*", entry)
    if not m:
        print(f"tools/service-calls.txt:{number}: a path, the call, `in` the function it stands in (none outside one),"
              " ×N for N uses there, | the thread it runs on | its deadline")
        sys.exit(1)
    key = (m.group(1), m.group(2), m.group(3))
    if key in listed:
        print(f"tools/service-calls.txt:{number}: {key[0]} {named(key[1], key[2])} is listed already on line {listed[key]}")
        faults += 1
        continue
    listed[key] = number
    counts[key] = int(m.group(4) or 1)

for (rel, name, scope), places in sorted(found.items(), key=lambda item: (item[0][0], item[1][0][0])):
    line, service = places[0]
    key = (rel, name, scope)
    if key not in listed:
        for line, service in places:
            print(f"{rel}:{line}: {named(name, scope)} waits for {service}: not listed with its thread and deadline")
            faults += 1
    elif len(places) != counts[key]:
        lines = ", ".join(str(line) for line, _ in places)
        plural = "s" if len(places) > 1 else ""
        print(f"{rel}:{line}: {named(name, scope)} waits for {service} in {len(places)} use{plural} (line{plural} {lines});"
              f" tools/service-calls.txt:{listed[key]} counts {counts[key]}: review each use and list how many")
        faults += 1
for number, key in gone(listed, found):
    print(f"tools/service-calls.txt:{number}: {key[0]} has no call of {named(key[1], key[2])}")
    faults += 1
finish(faults, "faults: a call into a service runs off the main thread with a deadline, and each use is listed in",
       "tools/service-calls.txt with the function it stands in, the thread it runs on and its deadline")
PYTHON
