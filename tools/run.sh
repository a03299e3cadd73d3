#!/usr/bin/env bash
# Installs what is missing, builds what users run (the optimized program with its modules, the
# shipped character packs and its icon: the app preset) and starts it on the X11 desktop of
# $DISPLAY. Extra arguments go to the program, e.g. tools/run.sh --metrics-dump
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh app
exec build/app/bin/Kettlemoor "$@"
