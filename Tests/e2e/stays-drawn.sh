# Sourced by the walks that watch one of the program's windows while nothing moves.
# stays_drawn PROBE BARE WINDOW FOLDER [SHOTS]: waits up to 10 s for the window's picture to be on
# screen: at least 200 pixels of its rectangle differ from the shot BARE, taken before it came
# there. From then on it shoots the screen SHOTS times (12 unless given) half a second apart into
# FOLDER, with PROBE (the ScreenProbe), and fails, saying in how many shots it was mapped and drawn,
# unless in every one the window is mapped and its picture is on screen.
stays_drawn() {
    local probe=$1 bare=$2 window=$3 folder=$4 shots=${5:-12} i state mapped=0 drawn=0
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # pixels_shown FILE: how many pixels of the window's rectangle in the shot FILE differ from BARE.
    pixels_shown() { "$probe" shot "$1" && "$probe" differ "$bare" "$1" "$X" "$Y" "$WIDTH" "$HEIGHT"; }
    for i in $(seq 20); do
        [ "$(pixels_shown "$folder/first.png")" -ge 200 ] && break
        sleep 0.5
    done
    for i in $(seq "$shots"); do
        state=$(xwininfo -id "$window" | awk '/Map State:/ {print $3}')
        [ "$state" = IsViewable ] && mapped=$((mapped + 1))
        [ "$(pixels_shown "$folder/still-$i.png")" -ge 200 ] && drawn=$((drawn + 1))
        sleep 0.5
    done
    echo "mapped in $mapped and drawn in $drawn of $shots shots"
    [ "$mapped" -eq "$shots" ] && [ "$drawn" -eq "$shots" ]
}
