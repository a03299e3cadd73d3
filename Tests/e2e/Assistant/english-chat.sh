# The chat walks' shared start, in English with no AI of the user's own: sourced after `program`
# and `probe` are set. It gives a private home that the walk's end removes with the programs it
# started, the program's log, fail, the chat's calendar chip, answer_to and korean_in, and
# open_chat SUITE, which starts the program with that settings suite and opens the chat from the
# character's menu (Open settings > AI assistant).
. "$(dirname "${BASH_SOURCE[0]}")/../wait-for.sh"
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

korean_in() { LC_ALL=C.UTF-8 grep -oP '[\x{1100}-\x{11FF}\x{3130}-\x{318F}\x{AC00}-\x{D7A3}]+' <<<"$1" | sed -n 1,3p | tr '\n' ' ' || true; }

open_chat() {
    start_by_character "$1" || fail "the program shows no character to open the dashboard from"
    menu_pick "$log" "$bx" "$by" "Open settings" || fail "the character's menu has no \"Open settings\""
    click_dash_button "$log" "AI assistant" || fail "the dashboard shows no \"AI assistant\""
}
