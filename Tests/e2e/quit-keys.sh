#!/usr/bin/env bash
# "종료 Ctrl+Q": with the dashboard in front, Ctrl+Q ends the program as the tray's "종료" does: the
# process exits with status 0 and the pet's state is saved on the way out.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

start_by_character e2e.quitkeys || fail "the program shows no character"
why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
# The window with the keyboard is the dashboard.
front=""
for _ in $(seq 100); do
    front=$(xdotool getactivewindow 2>/dev/null || true)
    [ -n "$front" ] && [ "$(xdotool getwindowpid "$front" 2>/dev/null || true)" = "$pid" ] &&
        [[ "$(xdotool getwindowname "$front" 2>/dev/null || true)" =~ ^(브램블윅|Bramblewick)$ ]] && break
    front=""
    sleep 0.1
done
[ -n "$front" ] || fail "\"설정 열기\" put no dashboard in front"
settled_dash_button "$log" "설정" >/dev/null || fail "the dashboard shows no tiles"

quit_by_ctrl_q || fail "Ctrl+Q with the dashboard in front did not end the program"
pet_state_saved "$XDG_DATA_HOME/Kettlemoor-suites" || fail "the pet's state was not saved on the way out"
echo "Ctrl+Q in the dashboard ended the program cleanly, its state saved"
