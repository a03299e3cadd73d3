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
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pids=()
pid=""
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=en LANG=en_US.UTF-8
log="$home/err.log"
fail() {
    echo "$1"
    grep -v '^QA dash button' "$log" | tail -n 60
    exit 1
}
chip="What's on my calendar today?"

# answer_to QUESTION: waits up to 30 s for the chat to show the answer to QUESTION (the page's
# quick chips come back under it once it is there) and prints it: the text that follows the
# user's QUESTION on the page the test run last logged.
answer_to() {
    local said=""
    for _ in $(seq 300); do
        said=$(awk -v question="$1" -v chip="$chip" '
            $0 == "QA dash page" { asked = 0; answer = ""; chipped = 0 }
            index($0, "QA dash text ") == 1 {
                label = $0
                sub(/^QA dash text [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", label)
                if (label == question) { asked = 1; answer = ""; chipped = 0 }
                else if (asked && answer == "") answer = label
            }
            index($0, "QA dash button ") == 1 && asked && answer != "" {
                label = $0
                sub(/^QA dash button [^ ]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", label)
                if (label == chip) chipped = 1
            }
            END { if (chipped) print answer }' "$log")
        [ -n "$said" ] && break
        sleep 0.1
    done
    [ -n "$said" ] || return 1
    echo "$said"
}

korean_in() { LC_ALL=C.UTF-8 grep -oP '[\x{1100}-\x{11FF}\x{3130}-\x{318F}\x{AC00}-\x{D7A3}]+' <<<"$1" | head -n 3 | tr '\n' ' ' || true; }

start_by_character e2e.englishanswers || fail "the program shows no character to open the dashboard from"
menu_pick "$log" "$bx" "$by" "Open settings" || fail "the character's menu has no \"Open settings\""
click_dash_button "$log" "AI assistant" || fail "the dashboard shows no \"AI assistant\""
send=$(settled_dash_button "$log" "Send") || fail "the chat shows no send button"
read -r sx sy <<<"$send"
why=$(click_field "$log" $((sx - 150)) "$sy") || fail "$why"
question="Why is my computer slow?"
type_text "$keymap" "$question" || fail "the question could not be typed"
sleep 0.5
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
