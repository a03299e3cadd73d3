#!/usr/bin/env bash
# For a user who reads English, the tour that the settings page's guide starts ("Walk through it in
# bubbles") says its four lines in bubbles that are English from end to end: the step counter,
# the line and whatever lead or tail the character's voice adds, with no Korean word among them.
# Each click on a bubble brings the next line. Without a tray, the line on the way back to the
# dashboard names the character's right-click.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
export LANGUAGE=en LANG=en_US.UTF-8

start_by_character e2e.englishtour || fail "the program shows no character"
menu_pick "$log" "$bx" "$by" "Open settings" || fail "the character's menu has no \"Open settings\""
click_dash_button "$log" "Settings" || fail "the dashboard shows no \"Settings\""
why=$(press_dash_button "Show the guide again") || fail "$why"
click_dash_button "$log" "Walk through it in bubbles" || fail "the guide offers no \"Walk through it in bubbles\""

for step in 1 2 3 4; do
    shown=$(bubble_line "($step/4) ") || fail "the tour showed no bubble for its line $step"
    text=${shown#QA bubble shown * }
    korean=$(LC_ALL=C.UTF-8 grep -P '[\x{1100}-\x{11FF}\x{3130}-\x{318F}\x{AC00}-\x{D7A3}]' <<<"$text" || true)
    [ -z "$korean" ] || fail "line $step of the tour is not all English: $text"
    echo "line $step: $text"
    # This desktop has no tray: the way back to the dashboard is the character's right-click.
    if [ "$step" -eq 2 ]; then
        [[ "$text" == *"Right-click me and choose 'Open settings'"* ]] || fail "line 2 does not name the right-click: $text"
        [[ "$text" != *tray* ]] || fail "line 2 names a tray that is not there: $text"
    fi
    [ "$step" -lt 4 ] || break
    click_bubble "($step/4) " || fail "the bubble of line $step did not stand still"
done
stop_cleanly "$log"
echo "the four lines of the tour are English"
