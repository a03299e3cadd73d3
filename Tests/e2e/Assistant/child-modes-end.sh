#!/usr/bin/env bash
# The command-line modes that run the user's AI program end in order on SIGINT, SIGTERM and
# SIGHUP alike: the program and the AI program's whole group go, the mode's status is 128 + the
# signal, and no work folder (the tool server's token, a copy of the photo, the question) stays in
# TMPDIR. The AI programs are one stand-in in ~/.local/bin, as `claude` and as `codex`: it answers
# `--help` with the flags the tool run needs and `login status` as signed in; any other call reads
# its input to the end and then waits on a helper of its own, as a busy model would.
set -euo pipefail
program=$1
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid=""
leader="" helper=""
trap 'for p in $pid $leader $helper; do kill -KILL "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
bin="$home/.local/bin"
mkdir -p "$bin" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
export PATH="$bin:$PATH"
cat >"$bin/claude" <<'SH'
#!/bin/sh
here=$(dirname "$0")
case "$*" in
*--help*)
    echo "--tools --restricted --strict-mcp-config --mcp-config --allowedTools --permission-mode --no-session-persistence"
    exit 0 ;;
"login status")
    echo "Logged in using ChatGPT"
    exit 0 ;;
esac
cat >/dev/null
sleep 60 &
echo "$$ $!" >"$here/running.part"
mv "$here/running.part" "$here/running"
wait
SH
chmod 755 "$bin/claude"
cp "$bin/claude" "$bin/codex"

# Alive and not a zombie.
alive() { [ -r "/proc/$1/stat" ] && ! awk '{exit !($3 == "Z")}' "/proc/$1/stat"; }

# case: name | signal | the mode's arguments (a folder name of the case's own replaces @)
cases=()
for signal in INT TERM HUP; do
    cases+=("agent run|$signal|--agent-run|우산을 찾아 줘")
    cases+=("ChatGPT character|$signal|--make-character-chatgpt|@|$(dirname "$program")/Resources/marlo.jpg")
done
cases+=("agent plan|TERM|--agent-plan|내일 회의 잡아 줘")
cases+=("own AI answer|HUP|--assistant-ask|안녕|--engine|claude-cli")
for entry in "${cases[@]}"; do
    IFS='|' read -r -a parts <<<"$entry"
    name=${parts[0]} signal=${parts[1]} arguments=("${parts[@]:2}")
    run="$home/$(echo "$name-$signal" | tr ' ' '-')"
    mkdir -p "$run/tmp"
    for i in "${!arguments[@]}"; do [ "${arguments[$i]}" = @ ] && arguments[$i]="$run/character"; done
    rm -f "$bin/running"
    TMPDIR="$run/tmp" "$program" "${arguments[@]}" >"$run/out.log" 2>"$run/err.log" &
    pid=$!
    for _ in $(seq 600); do [ -e "$bin/running" ] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    [ -e "$bin/running" ] || { cat "$run/out.log" "$run/err.log"; echo "$name: the AI program never ran"; exit 1; }
    read -r leader helper <"$bin/running"
    [ -n "$(ls -A "$run/tmp")" ] || { echo "$name: no work folder in TMPDIR while the AI program runs"; exit 1; }
    started=$(date +%s%N)
    kill -"$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    pid=""
    took=$((($(date +%s%N) - started) / 1000000))
    expected=$((128 + $(kill -l "$signal")))
    fail() { cat "$run/out.log"; tail -n 20 "$run/err.log"; echo "$name, SIG$signal: $1"; exit 1; }
    [ "$status" = "$expected" ] || fail "exit status $status, not $expected"
    [ "$took" -lt 5000 ] || fail "the end took $took ms"
    crashed=$(crash_lines "$run/err.log") || fail "$crashed"
    [ -z "$crashed" ] || fail "the end went wrong: $crashed"
    for _ in $(seq 100); do alive "$leader" || alive "$helper" || break; sleep 0.05; done
    ! alive "$leader" || fail "the AI program lives on"
    ! alive "$helper" || fail "the AI program's helper lives on"
    left=$(ls -A "$run/tmp")
    [ -z "$left" ] || fail "left in TMPDIR: $left"
    echo "$name, SIG$signal: status $status after $took ms, the AI program's group gone, TMPDIR empty"
done
