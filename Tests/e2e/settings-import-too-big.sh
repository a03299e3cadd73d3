#!/usr/bin/env bash
# A settings file whose profile, characterColors, catLooks, outfits and motionPrefs are each a
# legal 1 MiB JSON text (5 MiB together, more than this computer's settings file holds), with
# weatherCity Busan and one pack, handed to the running program: it is refused in a box on screen
# that says it is too big and names the big settings, before any question; nothing is swapped or
# backed up, and after a restart the user's own pack and settings are as they were.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
suite=e2e.toobig

folder=$(suite_folder "$suite")
mkdir -p "$folder/Packs/pack-mine"
printf '{"id": "pack-mine"}' >"$folder/Packs/pack-mine/pack.json"
python3 - "$folder/$suite.plist" "$home/big.bramblewick" <<'PY'
import datetime, plistlib, sys
plistlib.dump({"e2e.mine": "kept", "weatherCity": "Seoul"}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
def text(size, letter):
    head, tail = b'{"note":"', b'"}'
    return head + letter * (size - len(head) - len(tail)) + tail
keys = ["profile", "characterColors", "catLooks", "outfits", "motionPrefs"]
settings = {key: text(1024 * 1024, bytes([ord("a") + i])) for i, key in enumerate(keys)}
settings["weatherCity"] = "Busan"
setup = {"format": 2, "app": "Bramblewick", "created": datetime.datetime(2026, 12, 1), "settings": settings,
         "files": {"Packs/pack-theirs/pack.json": b'{"id": "pack-theirs"}'}}
plistlib.dump(setup, open(sys.argv[2], "wb"), fmt=plistlib.FMT_BINARY)
PY
before=$(cd "$folder" && find Packs -type f -exec sha256sum {} + | sort)

start_by_character "$suite" || fail "the program shows no character"
why=$(hand_over "$suite" "$home/big.bramblewick") || fail "$why"

line=$(first_line_while_running '^QA box shown ') || fail "${line:-no box within 60 s}"
echo "$line"
grep -qF 'QA box shown 가져올 수 없는 파일이에요' <<<"$line" || fail "the first box is not the refusal: $line"
grep -qF '너무 커요.' <<<"$line" || fail "the refusal does not say it is too big: $line"
for key in profile characterColors catLooks outfits motionPrefs; do
    grep -qF "$key" <<<"$line" || fail "the refusal does not name $key: $line"
done
box=$(dialog_box) || fail "the refusal is in no box on screen"
"$probe" shot "$home/refused.png"
answer_box "$box"
kill -0 "$pid" 2>/dev/null || fail "the program ended after the refusal"
grep -q '^QA box shown 이 컴퓨터의 브램블윅을' "$log" && fail "the user was asked about a file that cannot be imported"
stop_cleanly "$log"
grep -q 'more than 4194304' "$log" && fail "a save of the imported settings was tried and refused"

# After a restart: the user's pack, and no pack of the file's, no backup, no staging folder.
start_by_character "$suite" || fail "the program shows no character after the restart"
stop_cleanly "$log"
after=$(cd "$folder" && find Packs -type f -exec sha256sum {} + | sort)
[ "$after" = "$before" ] || fail "the packs changed: $after"
[ -z "$(find "$folder/Backups" -type f 2>/dev/null)" ] || fail "a backup was made of an import that did not happen"
[ -z "$(find "$folder" -maxdepth 1 \( -name '.setup-*' -o -name '.replaced-*' \))" ] || fail "a staging or aside folder was left"
python3 - "$folder/$suite.plist" <<'PY' || fail "the settings changed"
import plistlib, sys
held = plistlib.load(open(sys.argv[1], "rb"))
sys.exit(0 if held.get("e2e.mine") == "kept" and held.get("weatherCity") == "Seoul" and "profile" not in held else 1)
PY
echo "the too-big settings file was refused on screen; the pack and the settings are as they were after a restart"
