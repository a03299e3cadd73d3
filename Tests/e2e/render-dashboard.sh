#!/usr/bin/env bash
# --render-dashboard for a fresh user, started from an empty folder with no photo of their own:
# it draws every group, the photo character's screens from the sample photo the program ships
# among them, and ends with status 0.
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
mkdir "$home/empty"
cd "$home/empty"
unset QA_CHARACTER QA_ONLY

status=0
"$program" --render-dashboard "$home/out" >"$home/out.log" 2>&1 || status=$?
count=$(find "$home/out" -name '*.png' | wc -l)
[ "$status" -eq 0 ] || { tail -n 20 "$home/out.log"; echo "the render ended with status $status after $count pictures"; exit 1; }
for picture in creator-light dog-custom-light customize-custom-dark dashboard-custom-light; do
    [ -s "$home/out/$picture.png" ] || { ls "$home/out"; echo "the render drew no $picture.png"; exit 1; }
done
echo "the render drew $count pictures, the photo character's among them"
