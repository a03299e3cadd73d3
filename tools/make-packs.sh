#!/usr/bin/env bash
# Writes the character packs the program ships (Resources/Packs) from its own built-in dogs and
# cats: each is exported as a pet sheet and imported again as a pack, with the built program.
# Usage: tools/make-packs.sh [path of a built Kettlemoor]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/dev/bin/Kettlemoor}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
export KETTLEMOOR_RESOURCES="$PWD/Resources"
rm -rf Resources/Packs
mkdir -p Resources/Packs
for id in dog-shiba dog-corgi cat-cheese-tabby cat-tuxedo; do
    "$program" --export-gpt-pet "$id" "$work/sheets"
    "$program" --import-gpt-pet "$work/sheets/$id" Resources/Packs
done
# The packs are the program's own drawings, not pet sheets a user brought.
sed -i 's/"blurb": "[^"]*"/"blurb": "브램블윅이 그린 기본 캐릭터예요"/' Resources/Packs/*/pack.json
