#!/usr/bin/env bash
# "점심 뽑기" in the character's menu (데스크톱 친구 ▸ 놀이) opens the lunch lever panel; pulling its lever
# picks a lunch, which the picker keeps, and asks the desktop characters to celebrate.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
settings="$(suite_folder e2e.lunch)/e2e.lunch.plist"

picks() {  # how many picks the stored lunch history holds
    python3 - "$settings" 2>/dev/null <<'PY' || echo 0
import json, plistlib, sys
print(len(json.loads(plistlib.load(open(sys.argv[1], "rb")).get("lunch.history", b"[]"))))
PY
}

start_by_character e2e.lunch || fail "the program shows no character"
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "놀이" "점심 뽑기") || fail "$why"
xdotool mousemove 200 620

panel=""
for _ in $(seq 100); do
    panel=$(xdotool search --all --onlyvisible --pid "$pid" --name '^점심 뽑기$' 2>/dev/null | sed -n 1p || true)
    [ -n "$panel" ] && break
    sleep 0.1
done
[ -n "$panel" ] || fail "\"점심 뽑기\" opened no lever panel"
echo "the lever panel is open"

# The panel is logged where it is first laid out and again once the window manager has framed it:
# the button is taken once it stays put.
at=$(settled_page_button lunch "$log" "레버 당기기") || fail "the lever panel shows no \"레버 당기기\""
[ "$(picks)" = 0 ] || fail "a lunch was picked before the lever was pulled"
[ "$(grep -c '^QA celebrate' "$log" || true)" = 0 ] || fail "a celebration came before the pull"
# The button's place is logged when the panel is laid out; the click waits until the window
# manager has put the panel there, or it would land on whatever lay below.
read -r ax ay <<<"$at"
for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$panel")"
    [ "$ax" -ge "$X" ] && [ "$ax" -lt $((X + WIDTH)) ] && [ "$ay" -ge "$Y" ] && [ "$ay" -lt $((Y + HEIGHT)) ] && break
    sleep 0.1
done
placed "$panel"
xdotool mousemove "$ax" "$ay" click 1
wait_for "$log" '^QA celebrate' || fail "the pick asked nobody to celebrate"
for _ in $(seq 100); do [ "$(picks)" = 1 ] && break; sleep 0.1; done
[ "$(picks)" = 1 ] || fail "the pull kept no pick"
echo "the lever picked a lunch and the characters celebrate"

# With the result shown, every button of the panel lies inside its window: the bottom row is not
# cut off. The pick lays the page out again and logs it; the window may take its new size a moment
# after that.
after_pick() {  # the buttons of the page logged after the pick, as "x y w h" a line
    awk '/^QA celebrate/ { picked = 1 }
        picked && $0 == "QA lunch page" { n = 0; logged = 1 }
        picked && index($0, "QA lunch button ") == 1 { split(substr($0, 17), f, " "); box[++n] = f[1] " " f[2] " " f[3] " " f[4] }
        END { if (logged) for (i = 1; i <= n; i++) print box[i] }' "$log"
}
outside() {  # the first of the boxes on stdin that does not lie inside the panel's window
    eval "$(xdotool getwindowgeometry --shell "$panel")"
    awk -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" \
        '!($1 >= x && $1 + $3 <= x + w && $2 >= y && $2 + $4 <= y + h) { print $0 " outside the panel at " x "," y " " w "x" h; exit }'
}
boxes=""
for _ in $(seq 100); do boxes=$(after_pick) && [ -n "$boxes" ] && break; sleep 0.1; done
[ -n "$boxes" ] || fail "the panel logged no buttons after the pick"
for _ in $(seq 100); do stray=$(outside <<<"$(after_pick)") && [ -z "$stray" ] && break; sleep 0.1; done
[ -z "$stray" ] || fail "a button at $stray"
echo "every button of the panel is inside it"

# The panel is as large as what it shows: the window manager offers no maximise, which would lay
# the panel over the characters, and no resize.
actions=""
for _ in $(seq 100); do actions=$(xprop -id "$panel" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) && [[ $actions == *ACTION_CLOSE* ]] && break; sleep 0.1; done
[[ $actions == *ACTION_CLOSE* ]] || fail "the window manager tells no actions of the panel: $actions"
[[ $actions != *MAXIMIZE* && $actions != *RESIZE* ]] || fail "the panel may be maximised or resized: $actions"
echo "the panel keeps its size"

# Esc closes the panel.
xdotool windowactivate --sync "$panel" key Escape
for _ in $(seq 100); do xdotool search --all --onlyvisible --pid "$pid" --name '^점심 뽑기$' >/dev/null 2>&1 || break; sleep 0.1; done
! xdotool search --all --onlyvisible --pid "$pid" --name '^점심 뽑기$' >/dev/null 2>&1 || fail "Esc did not close the panel"
stop_cleanly "$log" || fail "the program did not end in order"
echo "Esc closed the panel"
