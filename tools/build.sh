#!/usr/bin/env bash
# Configures and builds one preset (default: dev). Usage: tools/build.sh [dev|ci|release|fuzz|app] [ninja target...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
shift || true
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -- "$@"
