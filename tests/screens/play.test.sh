#!/usr/bin/env bash
# The story as a new player starts it, in a window on an X server of its
# own (Xvfb) with real input: the title's new game leads into the first
# scene; Enter and a click advance the text; the wheel opens the backlog;
# a choice is taken with the mouse.
#   play.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-play-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

open_game_window "$build"

text_box=900x150+20+500
choice_box=692x54+165+141

# Light glyphs in the text area.
has_text() {
    (( $(convert "$work/$1.png" -crop "$text_box" +repage -fx "(r>0.9 && g>0.9 && b>0.9)?1:0" \
        -format '%[fx:int(10000*mean)]' info:) > 20 ))
}

new_game
settle 3
shot first
has_text first || fail "no message text in the first scene"

# Enter advances.
xdotool key --window "$window" Return
settle
shot after_enter
(( $(changed first after_enter "$text_box") > 200 )) || fail "Enter did not advance the text"
# A click on the picture advances.
xdotool mousemove --window "$window" 500 300 click 1
settle
shot after_click
(( $(changed after_enter after_click "$text_box") > 200 )) || fail "a click did not advance the text"

# The wheel opens the backlog: its scroll bar's knob column on the right.
xdotool click 4
settle 1
shot backlog
read -r r g b < <(pixel backlog 995 400)
(( b > 150 && r > 100 )) || fail "no backlog after the wheel: pixel ($r,$g,$b)"
xdotool key --window "$window" Escape
settle 1
shot closed
(( $(changed backlog closed 40x600+975+100) > 1000 )) || fail "Esc did not close the backlog"

# On to the first choice, then take its first case with the mouse.
until_first_choice 10
shot choice
(( $(changed closed choice "$choice_box") > 1000 )) || fail "no choice on screen"
xdotool mousemove --window "$window" 511 168 click 1
settle
shot chosen
(( $(changed choice chosen "$choice_box") > 1000 )) || fail "the choice did not go when clicked"
has_text chosen || fail "no text after the choice"
cp "$work/chosen.png" "$build/tests/play-shot.png" 2>/dev/null

finish_game play
