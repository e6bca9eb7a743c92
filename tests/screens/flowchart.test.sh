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

prepare_game "$build"
start_xvfb
start_window_game "$work/game/brambleway" "$work/game.log"

shot() { import -window "$window" "$work/$1.png" 2>/dev/null; }
key() { xdotool key --window "$window" "$1" 2>/dev/null || xdotool key "$1"; }
# A button takes a click once the mouse has moved over it on that screen.
click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.3 mousemove --window "$window" $(($1 + 1)) "$2" sleep 0.2 click "${3:-1}"; }
mean_of() {
    shot probe
    convert "$work/probe.png" -crop "$3x$4+$1+$2" -format '%[fx:int(1000*mean)]' info: 2>/dev/null
}
# Waits (up to 30 s) until an area's brightness passes a bound (> or <).
wait_mean() {
    for _ in $(seq 60); do
        local mean
        mean=$(mean_of "$1" "$2" "$3" "$4")
        (( ${mean:-0} $5 $6 )) && return 0
        sleep 0.5
    done
    return 1
}
# The flow chart: the parchment of its list, which nothing else draws there.
wait_flow() { wait_mean 300 600 600 20 '>' 700; }
wait_flow_gone() { wait_mean 300 600 600 20 '<' 300; }
# The title's quit button where the logo left it dark.
wait_title() { wait_mean 884 628 100 100 '>' 150; }
# The message window's quick-save button: the play screen.
on_play_screen() {
    shot probe
    (( $(convert "$work/probe.png" -crop 88x30+309+736 +repage -fx "(b>0.3 && b>r+0.15)?1:0" \
        -format '%[fx:int(1000*mean)]' info:) > 300 ))
}

wait_title || fail "the title did not show"
key j
wait_flow || fail "J on the title did not open the flow chart"
shot empty
# Nothing seen: no scene number in the first row.
rows=$(convert "$work/empty.png" -crop 40x16+268+398 +repage -fx "(r<0.4)?1:0" -format '%[fx:int(1000*mean)]' info:)
(( rows < 20 )) || fail "a new player's flow chart lists a scene"
key Escape
wait_flow_gone || fail "Esc did not leave the flow chart"
wait_title || fail "Esc did not lead back to the title"

click 278 432                                # the title's flow chart button
wait_flow || fail "the title's button did not open the flow chart"
click 866 712                                # back
wait_flow_gone || fail "the back button did not leave the flow chart"
wait_title || fail "the back button did not lead back to the title"

# Into the first scene, then the flow chart from the story.
for _ in $(seq 20); do
    click 228 82
    sleep 1.5
    on_play_screen && break
done
on_play_screen || fail "the title's new game did not lead into the scene"
sleep 2
key j
wait_flow || fail "J in the story did not open the flow chart"
sleep 1
shot scene1
cp "$work/scene1.png" "$build/tests/flowchart-scene1.png" 2>/dev/null
# Scene 001 in the first row (dark digits), its picture and its description.
digits=$(convert "$work/scene1.png" -crop 30x16+268+398 +repage -fx "(r<0.4)?1:0" -format '%[fx:int(1000*mean)]' info:)
(( digits > 40 )) || fail "the first scene is not listed"
picture=$(convert "$work/scene1.png" -crop 200x100+290+150 +repage -format '%[fx:int(1000*mean)]' info:)
(( picture > 250 )) || fail "the selected scene's picture is not shown ($picture)"
words=$(convert "$work/scene1.png" -crop 400x40+546+140 +repage -fx "(r<0.5)?1:0" -format '%[fx:int(1000*mean)]' info:)
(( words > 20 )) || fail "the selected scene's description is not shown"
click 600 200 3                              # the right button
wait_flow_gone || fail "the right button did not leave the flow chart"
for _ in $(seq 20); do on_play_screen && break; sleep 0.5; done
on_play_screen || fail "the flow chart did not lead back to the story"

key alt+F4
ends_in_order "$pid" "the game"
[[ $failures -eq 0 ]] || { cat "$work/game.log"; exit 1; }
echo "flowchart: ok"
