#!/usr/bin/env bash
# Nothing outside holds the main thread: a call that waits for a desktop service or a daemon (the
# sound server, GIO's metadata service, Evolution's, the keyring, Avahi, any D-Bus peer) runs on a
# thread of its own with a deadline. Prints every such call under Sources/ that
# tools/service-calls.txt does not list with the thread it runs on and its deadline, and fails when
# there is one; also fails on a listed one that is no longer there.
#
# The calls, by name: PulseAudio's simple API (pa_simple_new, _read, _write, _drain, _flush,
# _get_latency), GIO's file attributes (g_file_query_info, g_file_set_attribute*,
# g_file_query_writable_namespaces, ...), every C call whose name ends in _sync (GIO, D-Bus,
# Evolution, libsecret), Avahi's client calls that go over D-Bus, and in files that use QtDBus its
# blocking ones: call() and callWithArgumentList() on a connection or an interface, QDBusInterface
# (made, it asks the peer for its interface) and the bus daemon's questions (isServiceRegistered,
# serviceOwner, ...). A name counts wherever it stands outside comments and strings: called with or
# without its namespace, in a lambda, split over lines or continued with a backslash, and where it
# is taken for a pointer, a `using` or a macro that another name then calls.
# Usage: tools/check-service-calls.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PYTHON'
import bisect, os, re, sys

root = sys.argv[1]
listed_file = os.path.join(root, "tools", "service-calls.txt")

def clean(text):
    """Lines continued with a backslash joined, as the compiler joins them; then comments out and
    string and character literals emptied to "" and ''. Returns the text and, for each of its
    characters, the line it came from."""
    chars, lines, number, i, n = [], [], 1, 0, len(text)
    while i < n:
        if text.startswith("\\\n", i):
            number += 1
            i += 2
            continue
        chars.append(text[i])
        lines.append(number)
        number += text[i] == "\n"
        i += 1
    text, n = "".join(chars), len(chars)
    out, at, i = [], [], 0
    def keep(piece, line):
        out.append(piece)
        at.extend([line] * len(piece))
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if text[k] == "\n":
                    keep("\n", lines[k])
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            keep('""', lines[i])
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                keep(c, lines[i])  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            keep(c + c, lines[i])
            i = j + 1
        else:
            keep(c, lines[i])
            i += 1
    return "".join(out), at

files = []
for base, _, names in os.walk(os.path.join(root, "Sources")):
    for name in names:
        if name.endswith((".cpp", ".hpp", ".h")):
            files.append(os.path.join(base, name))
files.sort()
texts = {os.path.relpath(p, root): clean(open(p, encoding="utf-8", errors="replace").read()) for p in files}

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

found = {}  # (file, call) -> (first line, service)
for rel, (text, at) in texts.items():
    patterns = NAMED + (DBUS if DBUS_USE.search(text) else [])
    for pattern, service in patterns:
        for m in pattern.finditer(text):
            name = m.group(m.lastindex or 0)
            found.setdefault((rel, name), (at[m.start()], service))

listed = {}
with open(listed_file, encoding="utf-8") as entries:
    for number, raw in enumerate(entries, 1):
        entry = raw.strip()
        if not entry or entry.startswith("#"):
            continue
        m = re.fullmatch(r"(\S+)\s+(\w+)\s*\|\s*([^|]*\S)\s*\|\s*([^|]*\S)\s*", entry)
        if not m:
            print(f"tools/service-calls.txt:{number}: a path, the call, | the thread it runs on | its deadline")
            sys.exit(1)
        listed[(m.group(1), m.group(2))] = number

faults = 0
for (rel, name), (line, service) in sorted(found.items(), key=lambda item: (item[0][0], item[1][0])):
    if (rel, name) not in listed:
        print(f"{rel}:{line}: {name} waits for {service}: not listed with its thread and deadline")
        faults += 1
for key, number in sorted(listed.items(), key=lambda item: item[1]):
    if key not in found:
        print(f"tools/service-calls.txt:{number}: {key[0]} has no call of {key[1]}")
        faults += 1
if faults:
    print(f"{faults} faults: a call into a service runs off the main thread with a deadline, and is listed in")
    print("tools/service-calls.txt with the thread it runs on and its deadline")
    sys.exit(1)
PYTHON
