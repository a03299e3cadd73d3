#!/usr/bin/env bash
# The character speaks first in the words of the user's own AI. The battery reads 8% and
# discharging (a power-supply folder of the test's own), and the stored settings choose Claude Code
# (a stand-in in ~/.local/bin, which notes what it hears). With the switch "AI가 그때그때 대사
# 만들기" at its default the bubble says the stand-in's line, once, and the stand-in heard the set
# line it retells; a stand-in that fails leaves the set line to be said; with the switch off the
# set line is said and the stand-in is never asked.
set -euo pipefail
program=$1
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export LANGUAGE=ko LANG=C.UTF-8
ai='콘센트 찾기 대작전'

# case: name, what the stand-in does, whether the switch is on, the line the bubble must say
cases=(
    "answers|echo '배터리 8%! $ai 시작.'|True|$ai"
    "fails|echo 'no credit' >&2; exit 1|True|배터리.* 8%"
    "switched off|echo '배터리 8%! $ai 시작.'|False|배터리.* 8%"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name answer switch line <<<"$entry"
    run="$home/$(echo "$name" | tr ' ' '-')"
    export XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" HOME="$run"
    mkdir -p "$XDG_CONFIG_HOME/Kettlemoor" "$run/root/sys/class/power_supply/BAT0" "$run/.local/bin"
    battery=$run/root/sys/class/power_supply/BAT0
    printf 'Battery\n' >"$battery/type"
    printf '1\n' >"$battery/present"
    printf 'Discharging\n' >"$battery/status"
    printf '8\n' >"$battery/capacity"
    heard="$run/.local/bin/heard.txt"
    printf '#!/bin/sh\ncat >>"%s"\n%s\n' "$heard" "$answer" >"$run/.local/bin/claude"
    chmod 755 "$run/.local/bin/claude"
    python3 - "$(suite_folder e2e.nudgeai)/e2e.nudgeai.plist" "$switch" <<'PY'
import plistlib, sys
plistlib.dump({"assistant.nudges": "often", "assistant.byo.provider": "claude", "assistant.byo.method": "cli",
               "assistant.aiNudges": sys.argv[2] == "True"}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
PY
    log="$run/err.log"
    "$program" --qa-defaults e2e.nudgeai --qa-nudge-every 1 --qa-nudge-root "$run/root" >"$run/out.log" 2>"$log" &
    pid=$!
    wait_for "$log" "bubble shown .*$line" 60 || { echo "$name: the bubble did not say \"$line\""; cat "$heard" 2>/dev/null; exit 1; }
    sleep 3
    [ "$(grep -c 'bubble shown .*배터리' "$log")" = 1 ] || { grep 'bubble shown' "$log"; echo "$name: the low battery was told more than once"; exit 1; }
    if [ "$switch" = True ]; then
        # The set line is any of the low battery's wordings, each with the level after a space.
        grep -q '배터리.* 8%' "$heard" || { cat "$heard"; echo "$name: the stand-in did not hear the set line"; exit 1; }
    else
        [ ! -e "$heard" ] || { cat "$heard"; echo "$name: the stand-in was asked with the switch off"; exit 1; }
    fi
    stop_cleanly "$log" || exit 1
    echo "$name: $(grep -o 'bubble shown .*배터리.*' "$log" | sed -n 1p)"
done
