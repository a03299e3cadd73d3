#!/usr/bin/env bash
# Each source file compiles on its own, with the includes it names: a unity build (the ci preset)
# compiles the files of a folder one after another in one unit, so a file that leans on what an
# earlier file of its batch included builds there and fails in the dev and release builds. Every
# file but the first of each batch is checked for syntax alone, with its batch's flags and
# precompiled header, after a build of that tree. Prints each file that does not compile alone,
# with the compiler's first lines, and fails when there is one.
# Usage: tools/check-includes.sh [build tree]   (default build/ci; CHECK_JOBS: how many at once,
# the number of cores when unset)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/ci}
[ -f "$tree/compile_commands.json" ] || { echo "no $tree/compile_commands.json: build the tree first" >&2; exit 1; }
exec python3 - "$tree/compile_commands.json" "${CHECK_JOBS:-$(nproc)}" <<'PY'
import concurrent.futures, json, re, shlex, subprocess, sys

entries = json.load(open(sys.argv[1]))
jobs = int(sys.argv[2])

def alone(entry, source):
    """The batch's command, checking one of its files for syntax only."""
    words = shlex.split(entry["command"])
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MT", "-MF", "-c"):
            skip = True
            continue
        if word == "-MD":
            continue
        out.append(word)
    return out + ["-fsyntax-only", source]

checks = []
for entry in entries:
    if "/Unity/unity_" not in entry["file"]:
        continue
    with open(entry["file"]) as unity:
        sources = re.findall(r'^#include "([^"]+\.cpp)"', unity.read(), re.M)
    # The first file of a batch is compiled with nothing before it already.
    checks += [(entry, source) for source in sources[1:]]

def check(item):
    entry, source = item
    run = subprocess.run(alone(entry, source), cwd=entry["directory"], capture_output=True, text=True)
    return source, run.returncode, run.stderr

failed = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, status, errors in pool.map(check, checks):
        if status != 0:
            failed += 1
            print(f"{source} does not compile alone:")
            print("\n".join(errors.splitlines()[:12]))
print(f"{len(checks)} files checked alone, {failed} do not compile on their own")
sys.exit(1 if failed else 0)
PY
