#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (on the X11 desktop of $DISPLAY).
# Extra arguments go to the program, e.g. tools/run.sh --metrics-dump
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh dev Kettlemoor
exec build/dev/bin/Kettlemoor "$@"
