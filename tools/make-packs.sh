#!/usr/bin/env bash
# Writes the character packs the program ships from its own built-in dogs and cats: each is
# exported as a pet sheet and imported again as a pack, with the built program. The build runs it
# after each link of the program, into the build tree's resources; the install copies them.
# Usage: tools/make-packs.sh <built Kettlemoor> <packs folder>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tools/make-packs.sh <built Kettlemoor> <packs folder>" >&2; exit 2; }
program=$1
packs=$2
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
export KETTLEMOOR_RESOURCES="$here/Resources"
# The packs keep the Korean names, which the program translates when it shows them.
export LANGUAGE=ko
rm -rf "$packs"
mkdir -p "$packs"
for id in dog-shiba dog-corgi cat-cheese-tabby cat-tuxedo; do
    "$program" --export-gpt-pet "$id" "$work/sheets" >/dev/null
    "$program" --import-gpt-pet "$work/sheets/$id" "$packs" >/dev/null
done
# The packs are the program's own drawings, not pet sheets a user brought.
sed -i 's/"blurb": "[^"]*"/"blurb": "브램블윅이 그린 기본 캐릭터예요"/' "$packs"/*/pack.json
