#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt that are missing. Quick when all are
# present; runs apt-get update only when a package can't be found in the current lists.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | awk 'NF {print $1}')
missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
apt_install() { "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }

echo "Installing: ${missing[*]}"
# The package lists are refreshed only when they are missing or too old to know every package.
if ! apt-cache show "${missing[@]}" >/dev/null 2>&1; then
    "${sudo[@]}" apt-get update
fi
apt_install || { "${sudo[@]}" apt-get update && apt_install; }
