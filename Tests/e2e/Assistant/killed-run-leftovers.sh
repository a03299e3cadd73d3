#!/usr/bin/env bash
# A copy killed with SIGKILL while the user's AI program works leaves nothing at work: the AI
# program and the helper it started go with it. Its work folders (the question, the tool server's
# token) stay in TMPDIR until the next start of the program, which removes them; the folder of a
# copy still at work, a test run's and one of another name stay. The AI program is a stand-in in
# ~/.local/bin, as `claude`: it answers `--help` with the flags the tool run needs; any other call
# reads its input to the end and then waits on a helper of its own, as a busy model would.
set -euo pipefail
program=$1
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid="" live="" leader="" helper=""
trap 'for p in $pid $live $leader $helper; do kill -KILL "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
export TMPDIR="$home/tmp"
bin="$home/.local/bin"
mkdir -p "$bin" "$XDG_CONFIG_HOME/Kettlemoor" "$XDG_DATA_HOME" "$TMPDIR"
export PATH="$bin:$PATH"
cat >"$bin/claude" <<'SH'
#!/bin/sh
here=$(dirname "$0")
case "$*" in
*--help*)
    echo "--tools --restricted --strict-mcp-config --mcp-config --allowedTools --permission-mode --no-session-persistence"
    exit 0 ;;
esac
cat >/dev/null
sleep 60 &
echo "$$ $!" >"$here/running.part"
mv "$here/running.part" "$here/running"
wait
SH
chmod 755 "$bin/claude"

# Alive and not a zombie.
alive() { [ -r "/proc/$1/stat" ] && ! awk '{exit !($3 == "Z")}' "/proc/$1/stat"; }

# started LOG ARGUMENTS...: starts a command-line mode as $started and waits until the AI program
# runs, its pids in $leader and $helper.
started() {
    local log=$1
    shift
    rm -f "$bin/running"
    "$program" "$@" >"$log" 2>&1 &
    started=$!
    for _ in $(seq 600); do [ -e "$bin/running" ] && break; kill -0 "$started" 2>/dev/null || break; sleep 0.05; done
    [ -e "$bin/running" ] || { cat "$log"; echo "$*: the AI program never ran"; exit 1; }
    read -r leader helper <"$bin/running"
}

# case: name | the work folder's prefix | the mode's arguments
cases=("own AI answer|kettlemoor-ask-|--assistant-ask|안녕|--engine|claude-cli"
    "agent run|tessel-agent-|--agent-run|우산을 찾아 줘")
for entry in "${cases[@]}"; do
    IFS='|' read -r -a parts <<<"$entry"
    name=${parts[0]} prefix=${parts[1]}
    started "$home/$prefix.log" "${parts[@]:2}"
    pid=$started
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    for _ in $(seq 200); do alive "$leader" || alive "$helper" || break; sleep 0.05; done
    ! alive "$leader" || { echo "$name: the AI program lives on after its program was killed"; exit 1; }
    ! alive "$helper" || { echo "$name: the AI program's helper lives on after its program was killed"; exit 1; }
    compgen -G "$TMPDIR/$prefix*" >/dev/null || { ls -la "$TMPDIR"; echo "$name: the killed copy left no work folder to sweep"; exit 1; }
    echo "$name: killed, the AI program and its helper gone, its work folder left"
done
killed=$(ls "$TMPDIR")
[ "$(echo "$killed" | wc -l)" = 2 ] || { echo "not one folder of each killed copy: $killed"; exit 1; }

# A copy still at work, and what is not the program's own to sweep.
started "$home/live.log" --agent-run "우산을 찾아 줘"
live=$started
kept=$(ls "$TMPDIR" | grep -vxF "$killed" || true)
[ -n "$kept" ] || { ls -la "$TMPDIR"; echo "no work folder of the copy at work"; exit 1; }
mkdir -m 700 "$TMPDIR/kettlemoor-ask-notes" "$TMPDIR/kettlemoor-ask-qa.other.$(cat /proc/sys/kernel/random/uuid | tr a-f A-F)"

"$program" >"$home/out.log" 2>"$home/err.log" &
pid=$!
# This desktop has no tray: the program says so once its status item is made, late in the start.
wait_for "$home/err.log" '시스템 트레이' 60
for folder in $killed; do
    [ ! -e "$TMPDIR/$folder" ] || { ls -la "$TMPDIR"; echo "the start left the killed copy's $folder"; exit 1; }
done
[ -d "$TMPDIR/$kept" ] || { ls -la "$TMPDIR"; echo "the start took the folder of a copy at work"; exit 1; }
[ -d "$TMPDIR/kettlemoor-ask-notes" ] || { echo "the start took a folder of another name"; exit 1; }
compgen -G "$TMPDIR/kettlemoor-ask-qa.other.*" >/dev/null || { echo "the start took a test run's folder"; exit 1; }
alive "$leader" && alive "$helper" || { echo "the copy at work lost its AI program"; exit 1; }
stop_cleanly "$home/err.log"
echo "the next start removed the killed copies' folders and kept the live copy's and the others"

kill -TERM "$live"
status=0
wait "$live" || status=$?
live=""
[ "$status" = 143 ] || { cat "$home/live.log"; echo "the copy at work ended with $status, not 143"; exit 1; }
for _ in $(seq 100); do [ ! -e "$TMPDIR/$kept" ] && break; sleep 0.05; done
[ ! -e "$TMPDIR/$kept" ] || { echo "the copy at work left its folder"; exit 1; }
echo "the copy at work ended on SIGTERM and took its folder with it"
