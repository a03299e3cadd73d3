#!/usr/bin/env bash
# The Debian package made from a build tree, unpacked into a scratch root: the program, its
# modules, resources, packs, desktop entry, icon and metainfo are where the desktop looks for
# them, and the package depends on the runtime packages tools/packages.txt marks.
# Usage: deb-package.sh <build tree>
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not make the package"; }
debs=("$work"/out/bramblewick_*.deb)
[ -f "${debs[0]}" ] || fail "no bramblewick_*.deb in $(ls "$work/out")"
dpkg-deb -x "${debs[0]}" "$work/root"

root=$work/root/usr
for path in bin/Kettlemoor bin/kettlemoor-tab-host lib/kettlemoor/kettlemoor-eds.so lib/kettlemoor/kettlemoor-browser.so \
    share/kettlemoor/bundle.json share/kettlemoor/en.lproj/Localizable.strings \
    share/applications/kettlemoor.desktop share/mime/packages/bramblewick.xml \
    share/metainfo/app.bramblewick.kettlemoor.metainfo.xml; do
    [ -f "$root/$path" ] || fail "the package has no /usr/$path"
done
ls "$root"/share/kettlemoor/Packs/*/pack.json >/dev/null 2>&1 || fail "the package has no character packs"
for size in 16 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/kettlemoor.png
    [ -f "$icon" ] || fail "no ${size}px icon"
    file "$icon" | grep "PNG image data, $size x $size" >/dev/null || fail "the ${size}px icon is $(file -b "$icon")"
done
grep -qx 'Icon=kettlemoor' "$root/share/applications/kettlemoor.desktop" || fail "the desktop entry names no icon"

depends=$(dpkg-deb -f "${debs[0]}" Depends)
mapfile -t wanted < <(awk '!/^#/ && $2 == "runtime" {print $1}' "$source/tools/packages.txt")
[ ${#wanted[@]} -gt 0 ] || fail "tools/packages.txt marks no runtime package"
for package in "${wanted[@]}" libqt6widgets6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/share/metainfo/app.bramblewick.kettlemoor.metainfo.xml" ||
        fail "the metainfo does not validate"
fi
echo "package ok: $(basename "${debs[0]}")"
