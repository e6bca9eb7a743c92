#!/usr/bin/env bash
# The gallery as a new player finds it, in a window on an X server of its
# own (Xvfb) with real input: it opens from the title by its button and by
# Enter on that button, and goes back by Esc and by its back button; after
# the first scene has been played, its picture is unlocked and opens full
# screen on a later start.
#   gallery.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-gallery-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

open_game_window "$build"

# The channels of one pixel of a fresh shot: "r g b".
now() { shot probe; pixel probe "$1" "$2"; }
# The title's moon, the top left corner of the gallery's first frame, the
# sky of the first scene's picture shown full screen.
is_title() { read -r r g b < <(now 810 270); (( r > 150 && g > 140 )); }
is_gallery() { read -r r g b < <(now 80 89); (( r > 200 && b > 220 )); }
is_lane() { read -r r g b < <(now 500 20); (( r > 200 && g > 120 && b < 140 )); }
# wait_for <test> <what>: up to five seconds.
wait_for() {
    for _ in $(seq 25); do "$1" && return 0; sleep 0.2; done
    fail "$2"
    return 1
}
gallery_button=(328 362)

to_title() {
    # Clicks on an empty spot shorten the logo.
    for _ in $(seq 30); do
        is_title && return 0
        xdotool mousemove --window "$window" 640 740 click 1
        sleep 0.5
    done
    fail "no title screen"
    exit 1
}

to_title
# A button takes a click once the mouse has moved over it on that screen.
xdotool mousemove --window "$window" "${gallery_button[@]}"
sleep 0.3
xdotool mousemove --window "$window" $((gallery_button[0] + 1)) "${gallery_button[1]}" click 1
wait_for is_gallery "the title's gallery button did not open the gallery"
shot gallery
# Nothing seen yet: the first cell is locked (dark).
read -r r g b < <(now 100 120)
(( r < 90 && g < 90 )) || fail "a new player's first thumbnail is not locked: ($r,$g,$b)"
# The wheel turns to the second page and back.
xdotool mousemove --window "$window" 500 300 click 5
sleep 0.5
read -r r g b < <(now 350 56)
(( r > 150 )) || fail "the wheel did not turn to page 2: tab ($r,$g,$b)"
xdotool click 4
sleep 0.5
xdotool key --window "$window" Escape
wait_for is_title "Esc did not go back to the title"

xdotool mousemove --window "$window" "${gallery_button[@]}"
sleep 0.3
xdotool mousemove --window "$window" $((gallery_button[0] + 1)) "${gallery_button[1]}"
sleep 0.3
xdotool key --window "$window" Return
wait_for is_gallery "Enter on the gallery button did not open the gallery"
# A track plays (the sound is silent here); the back button goes home.
xdotool mousemove --window "$window" 300 528 click 1
sleep 0.5
xdotool mousemove --window "$window" 860 56 click 1
wait_for is_title "the back button did not go back to the title"

# The first scene, played as a new player plays it, marks its picture seen.
new_game
sleep 1
kill "$pid"
ends_in_order "$pid" "the game, asked to end" 10

# A later start: the picture opens from its thumbnail, Esc closes it.
start_window_game "$work/game/brambleway" "$work/game.log"
to_title
xdotool mousemove --window "$window" "${gallery_button[@]}"
sleep 0.3
xdotool mousemove --window "$window" $((gallery_button[0] + 1)) "${gallery_button[1]}" click 1
wait_for is_gallery "the gallery did not open on the later start"
read -r r g b < <(now 100 120)
(( r > 150 )) || fail "the first scene's thumbnail is still locked: ($r,$g,$b)"
xdotool mousemove --window "$window" 150 150
sleep 0.3
xdotool mousemove --window "$window" 151 150 click 1
wait_for is_lane "the first scene's picture did not open full screen"
shot view
xdotool key --window "$window" Escape
wait_for is_gallery "Esc did not close the full view"
shot unlocked
cp "$work/unlocked.png" "$build/tests/gallery-shot.png" 2>/dev/null

finish_game gallery
