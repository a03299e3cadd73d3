#!/usr/bin/env bash
# With the program in English and no AI of the user's own, the chat's built-in answers are
# English. The chat is opened from the character's menu (Open settings > AI assistant); a typed
# English question and then the page's own chip "What's on my calendar today?" are answered
# without a word of Korean, and with the calendar switch off the chip's answer names what it takes:
# the switch "Calendar event alerts" under "Integrations" in Assistant settings and the Evolution
# Data Server calendar. Those names are then looked for on the settings page itself.
set -euo pipefail
program=$1
probe=$2
keymap=$3
. "$(dirname "$0")/english-chat.sh"

open_chat e2e.englishanswers
send=$(settled_dash_button "$log" "Send") || fail "the chat shows no send button"
read -r sx sy <<<"$send"
why=$(click_field "$log" $((sx - 150)) "$sy") || fail "$why"
question="Why is my computer slow?"
type_text "$keymap" "$question" || fail "the question could not be typed"
xdotool key Return
answer=$(answer_to "$question") || fail "the chat shows no answer to \"$question\""
[ -z "$(korean_in "$answer")" ] || fail "the answer to \"$question\" is not English ($(korean_in "$answer")): $answer"
echo "\"$question\": $answer"

click_dash_button "$log" "$chip" || fail "the chat shows no chip \"$chip\" under the answer"
answer=$(answer_to "$chip") || fail "the chat shows no answer to the chip \"$chip\""
[ -z "$(korean_in "$answer")" ] || fail "the chip's answer is not English ($(korean_in "$answer")): $answer"
for named in "'Calendar event alerts'" "'Integrations'" "Assistant settings" "Evolution Data Server"; do
    [[ "$answer" == *"$named"* ]] || fail "the chip's answer does not name $named: $answer"
done
echo "\"$chip\": $answer"

# The places the answer names are the ones the settings page shows.
click_dash_button "$log" "Assistant settings" || fail "the chat shows no \"Assistant settings\" button"
wait_page_text dash "$log" "Assistant settings" >/dev/null || fail "the settings page is not titled \"Assistant settings\""
wait_page_text dash "$log" "Integrations" >/dev/null || fail "the settings page has no section \"Integrations\""
wait_dash_button "$log" "Calendar event alerts" 0 >/dev/null || fail "the settings page has no switch \"Calendar event alerts\" turned off"
echo "the settings page shows \"Integrations\" with its switch \"Calendar event alerts\""
stop_cleanly "$log" || fail "the program did not quit cleanly"
