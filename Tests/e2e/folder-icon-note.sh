#!/usr/bin/env bash
# On a desktop where no GIO metadata service runs (the test desktop's bus starts none), a press on
# "바탕화면 폴더에 입히기" in the folder friends' card of the settings page dresses nothing and
# says why, once, right under the row of the button that was pressed; the folders stay as they
# were and nothing is offered to undo.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"
note="이 데스크톱에는 폴더 아이콘을 적어 두는 GIO 메타데이터 서비스(gvfs)가 돌고 있지 않아서 아이콘을 입힐 수 없어요."
mkdir -p "$HOME/Desktop/사진" "$HOME/Desktop/일"
folders() { find "$HOME/Desktop" -printf '%P %y %s %m\n' | sort; }
before=$(folders)

start_by_character e2e.foldernote || fail "the program shows no character"
why=$(open_dashboard "$log" "$bx" "$by" "설정") || fail "$why"
window=$(xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null | sed -n 1p || true)
[ -n "$window" ] || fail "no dashboard window"
eval "$(xdotool getwindowgeometry --shell "$window")"
button="바탕화면 폴더에 입히기"
# The card lies low on the page: the wheel brings the button into the window.
box=$(bring_dash_button "$log" "$button") || fail "$box"
read -r px py pw ph <<<"$box"
[ -z "$(page_texts dash "$log" "$note")" ] || fail "the card says why before anything was pressed"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
echo "pressed \"$button\" at $px,$py"

at=$(wait_page_text dash "$log" "$note") || fail "the press said nothing of why no folder was dressed"
[ "$(wc -l <<<"$at")" -eq 1 ] || fail "the card says why $(wc -l <<<"$at") times"
read -r nx ny _ _ <<<"$at"
# Under the button's row, before anything else of the card, and inside the window.
gap=$((ny - py - ph))
[ "$gap" -ge 0 ] && [ "$gap" -le 40 ] || fail "the note at $nx,$ny is not right under the pressed button at $px,$py (gap $gap)"
[ "$ny" -lt $((Y + HEIGHT)) ] || fail "the note at $nx,$ny lies below the window"
echo "the press says why under the button: gap $gap px"
sleep 1
[ "$(page_texts dash "$log" "$note" | wc -l)" -eq 1 ] || fail "the note did not stay the one note"
[ -z "$(dash_button "$log" "원래대로")" ] || fail "the card offers to undo icons that were never set"
[ "$(folders)" = "$before" ] || fail "the desktop's folders changed: $(comm -3 <(echo "$before") <(folders))"
stop_cleanly "$log"
echo "without a metadata service the press dresses nothing and says why, once, where it was pressed"
