#!/usr/bin/env bash
# A settings file whose 5,000 entries all refer to one 6 MiB data object (a few MB on disk, tens
# of GB once unfolded), handed to the running program as a file manager hands it: the program
# refuses it with the import's own words in a box on screen, grows by less than 100 MB meanwhile,
# keeps running, and the settings keep what they held: no import, no staging left behind.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
suite=e2e.shared

folder=$(suite_folder "$suite")
python3 - "$folder/$suite.plist" "$home/shared.bramblewick" <<'PY'
import datetime, plistlib, sys
plistlib.dump({"e2e.mine": "kept"}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
# The writer keeps one copy of equal data, so every entry refers to the same object.
picture = b"\x89PNG\r\n\x1a\n" + bytes(6 * 1024 * 1024)
setup = {"format": 2, "app": "Bramblewick", "created": datetime.datetime(2026, 12, 1), "settings": {},
         "files": {"Packs/p%04d/sheet.png" % i: picture for i in range(5000)}}
plistlib.dump(setup, open(sys.argv[2], "wb"), fmt=plistlib.FMT_BINARY)
PY
size=$(stat -c %s "$home/shared.bramblewick")
[ "$size" -lt $((16 * 1024 * 1024)) ] || fail "the file is not small on disk: $size bytes"

start_by_character "$suite" || fail "the program shows no character"
resident() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
peak() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }
# The peak so far counts from here on.
echo 5 >"/proc/$pid/clear_refs" 2>/dev/null || true
before=$(resident)

# Handed over by a later start, which ends once the running copy has it.
why=$(hand_over "$suite" "$home/shared.bramblewick") || fail "$why"

line=$(first_line_while_running '^QA box shown 가져올 수 없는 파일이에요') || fail "${line:-no refusal within 60 s}"
grep -qF '너무 커요. 이 파일은 같은 내용을 여러 곳에서 가리키고 있어서, 펼치면 파일 크기보다 훨씬 커져요.' <<<"$line" ||
    fail "the refusal does not say why: $line"
box=$(dialog_box) || fail "the refusal is in no box on screen"
"$probe" shot "$home/refused.png"
grown=$(( ($(peak) - before) / 1024 ))
echo "resident before: $((before / 1024)) MB, grown at most by $grown MB while reading"
[ "$grown" -lt 100 ] || fail "the program grew by $grown MB, not less than 100 MB"

answer_box "$box"
kill -0 "$pid" 2>/dev/null || fail "the program ended after the refusal"
stop_cleanly "$log"
python3 - "$folder/$suite.plist" <<'PY' || fail "the settings changed"
import plistlib, sys
sys.exit(0 if plistlib.load(open(sys.argv[1], "rb")).get("e2e.mine") == "kept" else 1)
PY
[ ! -e "$folder/Packs/p0000" ] || fail "the refused file's packs were installed"
[ -z "$(find "$folder" -maxdepth 1 -name '.setup-*')" ] || fail "a staging folder was left"
echo "the shared-reference file was refused on screen; the settings are as they were"
