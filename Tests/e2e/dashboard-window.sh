#!/usr/bin/env bash
# A fresh user opens the dashboard from the character's menu: "설정 열기" shows one window, titled
# with the program's name, that draws the dashboard. A click opens its settings page, where the
# desktop settings follow; a desktop friend switched on there comes onto the desktop and goes again
# when switched off. A breed picked on the character picker is the buddy's at once. Once the window
# is closed the program uses no more processor than the idle buddy did before it opened.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
hz=$(getconf CLK_TCK)

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

cpu() {  # the program's processor share over 4 s, in thousandths of one core
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 4
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    echo $(((b - a) * 1000 / (hz * 4)))
}

button() {  # label [value]: the middle of the last such button in the window's last logged page, as "x y"
    awk -v want="$1" -v value="${2:-}" '
        $2 == "dash" && $3 == "page" { found = "" }
        $2 == "dash" && $3 == "button" {
            label = $0
            sub(/^QA dash button [^ ]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", label)
            if (label == want && (value == "" || $8 == value)) found = int($4 + $6 / 2) " " int($5 + $7 / 2)
        }
        END { if (found != "") print found }' "$log"
}

wait_button() {  # label [value]: waits up to 10 s for the button and prints where it is
    local at=""
    for _ in $(seq 100); do at=$(button "$@") && [ -n "$at" ] && break; sleep 0.1; done
    [ -n "$at" ] || fail "no button \"$1\" on the dashboard's page"
    echo "$at"
}

click_button() {  # label [value]: clicks the middle of the button once it is there
    local at
    at=$(wait_button "$@") || { echo "$at"; exit 1; }
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
}

pages() { grep -c '^QA dash page$' "$log" || true; }

geometry() {  # the dashboard window's place on the screen as X, Y, WIDTH and HEIGHT (xdotool's counts the frame in)
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "X=" $4} /Absolute upper-left Y/ {print "Y=" $4}
        /Width:/ {print "WIDTH=" $2} /Height:/ {print "HEIGHT=" $2}'
}

dashboards() { xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null || true; }

ours() {  # our windows that are on screen now
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true
}

# The character comes to rest by the pointer at the lower left, away from where the window opens.
xdotool mousemove 300 300
"$program" --qa-defaults e2e.dashboard >"$home/out.log" 2>"$log" &
pid=$!
sleep 4
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
"$probe" shot "$home/a.png"
for y in $(seq 320 20 620); do xdotool mousemove 200 "$y"; sleep 0.03; done
sleep 6
"$probe" shot "$home/b.png"
where=$("$probe" where "$home/a.png" "$home/b.png")
bx=$(awk '$1 == "b" {print $2}' <<<"$where") by=$(awk '$1 == "b" {print $3}' <<<"$where")
[ -n "$by" ] || fail "no character found in the screenshots: $where"
idle=$(cpu)
echo "character at $bx,$by; idle it takes $idle/1000 of a core"

open_from_menu() {  # right-click the character at rest and choose the menu's last item, "설정 열기"
    xdotool mousemove 200 620
    sleep 3
    xdotool mousemove "$bx" "$by" click 3
    local menu=""
    # Under pipefail the pipeline must not fail: no reader that stops early (grep -q, head) and
    # so ends its writer with SIGPIPE, and a window not on show is no failure.
    for _ in $(seq 50); do
        menu=$(xwininfo -root -children | awk '/^ +0x/ && /"Kettlemoor"\)/ {print $1}' | while read -r w; do
            xwininfo -id "$w" | grep 'Map State: IsViewable' >/dev/null && echo "$w" || true; done | sed -n 1p)
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || fail "the right-click on the character opened no menu"
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
    xdotool mousemove 200 620
}

open_from_menu
for _ in $(seq 50); do [ -n "$(dashboards)" ] && break; sleep 0.1; done
window=$(dashboards)
[ -n "$window" ] || fail "\"설정 열기\" opened no window titled with the program's name"
open_from_menu
sleep 1
[ "$(dashboards | wc -l)" -eq 1 ] || fail "a second \"설정 열기\" made a second window"
eval "$(geometry)"
echo "dashboard window ${WIDTH}x$HEIGHT at $X,$Y"
"$probe" shot "$home/open.png"
colours=$("$probe" colours "$home/open.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
[ "$colours" -ge 20 ] || fail "the window shows no dashboard ($colours colours)"
[ -n "$(button "클리너")" ] && [ -n "$(button "설정")" ] || fail "the window does not hold the dashboard's tiles"

# The settings page, then down it to the desktop settings and a friend's switch.
click_button "설정"
wait_button "로그인 시 자동 실행" | sed "s/^/the settings page is on show: its login switch at /"
eval "$(geometry)"  # the window follows the page's height
for _ in $(seq 60); do
    at=$(button "대롱대롱 친구" 0)
    if [ -n "$at" ]; then
        y=${at#* }
        [ "$y" -gt $((Y + 40)) ] && [ "$y" -lt $((Y + HEIGHT - 20)) ] && break
    fi
    # One notch at a time, each read back from the log once the page has moved: a notch still on
    # its way would move the switch from under the click.
    logged=$(pages)
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 5
    for _ in $(seq 30); do [ "$(pages)" -gt "$logged" ] && break; sleep 0.1; done
done
shown=$(ours)
click_button "대롱대롱 친구" 0
sleep 2
appeared=$(comm -13 <(echo "$shown") <(ours))
[ -n "$appeared" ] || fail "switching the hanging friends on brought nothing onto the desktop"
echo "the hanging friends came out: $(wc -w <<<"$appeared") window(s)"
click_button "대롱대롱 친구" 1
sleep 2
[ -z "$(comm -12 <(echo "$appeared") <(ours))" ] || fail "switching the hanging friends off left them out"

# Back to the main page (Escape), the picker, and a breed for the buddy. Clicking in the window
# draws the buddy to the pointer, so it is sent back to its corner before each shot.
rest() { xdotool mousemove 200 620; sleep 6; }
xdotool key Escape
click_button "캐릭터 선택"
rest
"$probe" shot "$home/before.png"
click_button "동물"
click_button "시바견"
# The pick keeps the window on the picker: Escape goes back to the main page, a second one closes it.
xdotool key Escape
sleep 0.5
xdotool key Escape
for _ in $(seq 30); do [ -z "$(dashboards)" ] && break; sleep 0.1; done
[ -z "$(dashboards)" ] || fail "Escape twice after the pick left the window open"
xdotool mousemove 200 620
"$probe" shot "$home/walking.png"
sleep 6
"$probe" shot "$home/after.png"
where=$("$probe" where "$home/walking.png" "$home/after.png")
bx=$(awk '$1 == "b" {print $2}' <<<"$where") by=$(awk '$1 == "b" {print $3}' <<<"$where")
[ -n "$by" ] || fail "the buddy was not found after the pick: $where"
changed=$("$probe" newcolours "$home/before.png" "$home/after.png" $((bx - 100)) $((by - 100)) 200 200)
[ "$changed" -ge 2 ] || fail "the buddy looks the same after the pick ($changed new colours)"
echo "the buddy took the picked breed's colours ($changed new colours)"

# Opened again and closed with Escape on its main page: the sampling stops with it.
open_from_menu
for _ in $(seq 50); do [ -n "$(dashboards)" ] && break; sleep 0.1; done
[ -n "$(dashboards)" ] || fail "the window did not open again"
xdotool key Escape
sleep 2
[ -z "$(dashboards)" ] || fail "Escape on the main page left the window open"
after=$(cpu)
echo "after closing the program takes $after/1000 of a core (idle buddy: $idle/1000)"
[ "$after" -le $((idle * 3 / 2 + 10)) ] || fail "the program still works harder than the idle buddy"

kill -TERM "$pid"
wait "$pid" || true
pid=""
echo "the dashboard opens from the menu, its pages work, and closing it gives the processor back"
