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
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" <<'PYTHON'
import os, re, sys
from check_common import entries, files_under, finish, gone, LITERALS, pieces, read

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
    text, out, at = "".join(chars), [], []
    for start, piece in pieces(text, LITERALS):
        out.append(piece)
        if text.startswith(piece, start):
            at.extend(lines[start:start + len(piece)])
        else:
            at.extend([lines[start]] * len(piece))
    return "".join(out), at

texts = {rel: clean(read(os.path.join(root, rel))) for rel in sorted(files_under(root, "Sources", (".cpp", ".hpp", ".h")))}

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
for number, entry in entries(listed_file):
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
for number, key in gone(listed, found):
    print(f"tools/service-calls.txt:{number}: {key[0]} has no call of {key[1]}")
    faults += 1
finish(faults, "faults: a call into a service runs off the main thread with a deadline, and is listed in",
       "tools/service-calls.txt with the thread it runs on and its deadline")
PYTHON
