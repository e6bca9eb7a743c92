#!/usr/bin/env bash
# The flow chart as a new player finds it, under Xvfb with real input: J on
# the title opens it (empty: nothing seen yet) and Esc goes back; the
# title's button opens it and its back button goes back; in the first scene
# J opens it with that scene listed and selected, its picture and
# description shown, and the right button goes back to the story.
#   flowchart.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-flow-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

open_game_window "$build"

# A click after the mouse has moved over the button; a third argument
# names another mouse button.
press() { xdotool mousemove --window "$window" $(($1 + 1)) "$2" sleep 0.3 mousemove --window "$window" "$1" "$2" sleep 0.2 click "${3:-1}"; }
# The flow chart: the parchment of its list, which nothing else draws there.
wait_flow() { wait_bright 300 600 600 20 700; }
wait_flow_gone() { wait_dark 300 600 600 20 300; }
# Share (0-1000) of a shot's box "WxH+X+Y" darker than a bound (0-1).
dark_in() { share_in "$1" "$2" "r<$3"; }

wait_title || fail "the title did not show"
key j
wait_flow || fail "J on the title did not open the flow chart"
shot empty
# Nothing seen: no scene number in the first row.
(( $(dark_in empty 40x16+268+398 0.4) < 20 )) || fail "a new player's flow chart lists a scene"
key Escape
wait_flow_gone || fail "Esc did not leave the flow chart"
wait_title || fail "Esc did not lead back to the title"

press 278 432                                # the title's flow chart button
wait_flow || fail "the title's button did not open the flow chart"
press 866 712                                # back
wait_flow_gone || fail "the back button did not leave the flow chart"
wait_title || fail "the back button did not lead back to the title"

# Into the first scene, then the flow chart from the story.
new_game
sleep 2
key j
wait_flow || fail "J in the story did not open the flow chart"
sleep 1
shot scene1
cp "$work/scene1.png" "$build/tests/flowchart-scene1.png" 2>/dev/null
# Scene 001 in the first row (dark digits), its picture and its description.
(( $(dark_in scene1 30x16+268+398 0.4) > 40 )) || fail "the first scene is not listed"
picture=$(convert "$work/scene1.png" -crop 200x100+290+150 +repage -format '%[fx:int(1000*mean)]' info:)
(( picture > 250 )) || fail "the selected scene's picture is not shown ($picture)"
(( $(dark_in scene1 400x40+546+140 0.5) > 20 )) || fail "the selected scene's description is not shown"
press 600 200 3                              # the right button
wait_flow_gone || fail "the right button did not leave the flow chart"
for _ in $(seq 20); do on_play_screen && break; sleep 0.5; done
on_play_screen || fail "the flow chart did not lead back to the story"

alt_f4
ends_in_order "$pid" "the game" 10
[[ $failures -eq 0 ]] || { cat "$work/game.log"; exit 1; }
echo "flowchart: ok"
