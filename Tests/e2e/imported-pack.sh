#!/usr/bin/env bash
# A user imports one Codex pet on the character picker's pet row and another with
# --import-gpt-pet into the packs folder, then starts the program again with the pets gone from
# Codex: both packs are among the picker's characters, read from the test run's own packs folder,
# while a broken pack beside them is left out with its reason on standard error. Nothing is
# written into the user's own characters or packs.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
suite=e2e.packs
packs="$XDG_DATA_HOME/Kettlemoor-suites/$suite/Packs"

# pet FOLDER ID NAME: a Codex pet, its manifest and a sheet of 8 columns of 12 x 13 cells in 11
# rows with one drawn square in the first cell.
pet() {
    mkdir -p "$1"
    printf '{"id": "%s", "displayName": "%s"}' "$2" "$3" >"$1/pet.json"
    "$(dirname "$0")/filled-png.py" "$1/spritesheet.png" 96 143 2 2 6 6 200 60 60
}
pet "$HOME/.codex/pets/moss" moss 이끼
pet "$home/pebble" pebble 자갈

start_by_character "$suite" || fail "the program shows no character"
why=$(open_dashboard "$log" "$bx" "$by" "캐릭터 선택" "캐릭터" "이끼") || fail "$why"
wait_for "$packs/pack-gpt-moss/pack.json" '"id"' || fail "the pet row's import wrote no pack into $packs"
stop_cleanly "$log"
for own in Packs Characters; do
    [ ! -e "$XDG_DATA_HOME/Kettlemoor/$own" ] || fail "the test run wrote into the user's own $own folder"
done
echo "the Codex pet is imported as pack-gpt-moss into the test run's packs folder"

"$program" --import-gpt-pet "$home/pebble" "$packs" >"$home/import.log" 2>&1 || { cat "$home/import.log"; fail "--import-gpt-pet failed"; }
[ -f "$packs/pack-gpt-pebble/pack.json" ] || { cat "$home/import.log"; fail "--import-gpt-pet wrote no pack into $packs"; }
echo "the other pet is imported with --import-gpt-pet"

rm -r "$HOME/.codex/pets/moss"
mkdir "$packs/pack-broken"
printf 'not a manifest' >"$packs/pack-broken/pack.json"
cp "$log" "$home/first-run.log"
start_by_character "$suite" || fail "started again, the program shows no character"
grep -q '^캐릭터 팩 건너뜀: pack-broken' "$log" || fail "the broken pack's reason is not on standard error"
why=$(open_dashboard "$log" "$bx" "$by" "캐릭터 선택" "캐릭터") || fail "$why"
for name in 이끼 자갈; do
    wait_dash_button "$log" "$name" >/dev/null || fail "started again, the picker does not list the imported $name"
done
stop_cleanly "$log"
echo "the imported packs are read at launch and listed in the picker; the broken one is left out"
