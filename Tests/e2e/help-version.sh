#!/usr/bin/env bash
# The program's usage and version, as a Linux user asks for them: --help and -h print every mode
# on a line of its own and end with status 0, in Korean and in English; --version prints the
# version the program ships with (Resources/bundle.json). Neither needs a display or starts a pet.
set -euo pipefail
program=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"

fail() { echo "$1"; exit 1; }
korean=$(LANGUAGE=ko LANG=C.UTF-8 "$program" --help) || fail "--help ended with status $?"
[ "$(LANGUAGE=ko LANG=C.UTF-8 "$program" -h)" = "$korean" ] || fail "-h prints something else than --help"
[ "$(head -n 1 <<<"$korean")" = "사용법: Kettlemoor [옵션]" ] || fail "the usage starts with: $(head -n 1 <<<"$korean")"
for line in '  -h, --help ' '  --version ' '  --render-day <폴더> ' '  --check-update [폴더] ' '  --qa-defaults <설정 묶음>'; do
    [ "$(grep -cF -- "$line" <<<"$korean")" -eq 1 ] || fail "no single line \"$line\" in the usage:
$korean"
done
modes=$(grep -c '^  -' <<<"$korean")
[ "$modes" -ge 46 ] || fail "the usage shows $modes modes"
echo "--help and -h show $modes modes"

english=$(env -u DISPLAY -u WAYLAND_DISPLAY LANGUAGE=en LANG=en_US.UTF-8 "$program" --help) ||
    fail "--help without a display ended with status $?"
[ "$(head -n 1 <<<"$english")" = "Usage: Kettlemoor [option]" ] || fail "the English usage starts with: $(head -n 1 <<<"$english")"
python3 -c 'import sys; sys.exit(any("\uac00" <= c <= "\ud7a3" or "\u1100" <= c <= "\u11ff" or "\u3130" <= c <= "\u318f"
                                   for c in sys.stdin.read()))' <<<"$english" || fail "the English usage keeps Korean:
$english"
[ "$(grep -c '^  -' <<<"$english")" -eq "$modes" ] || fail "the English usage shows another number of modes"
grep -qF -- '  --render-day <folder> ' <<<"$english" || fail "the English usage has no --render-day <folder>"

shipped=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' "$root/Resources/bundle.json")
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || fail "--version ended with status $?"
[ "$version" = "Bramblewick $shipped" ] || fail "--version printed \"$version\", not the shipped version $shipped"
echo "--version prints $version"
