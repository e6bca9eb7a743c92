#!/usr/bin/env bash
# The three screen modes on a real X server (Xvfb) whose screen is
# 1280x768, so that the wide mode is offered: the device's textures and the
# side bars read back by the real-device test, then the game as a player
# sees it: F, E and W on the title, the bars beside the picture, the mouse
# on the buttons in the wide mode, and the chosen mode at the next start.
# On this screen every mode shows the logical screen at x 128..1151.
#   screen_modes.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-modes-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

prepare_game "$build"
xvfb_screen=1280x768x24
start_xvfb

# --- Textures and read-back on the real GL device in a real window.
SDL_VIDEODRIVER=x11 BRAMBLE_EXPECT_WIDE=1 "$build/tests/test_app" --gtest_filter='RealScreenModeTest.*' \
    >"$work/gtest.log" 2>&1 || { cat "$work/gtest.log"; fail "the real-device switch test"; }
grep -q '\[  SKIPPED \]' "$work/gtest.log" && fail "the real-device switch test was skipped"

# --- The game.
game=$work/game/brambleway
shot() { import -window root "$work/$1.png" 2>/dev/null; }
# Mean brightness (0-1000) of a box "WxH+X+Y".
brightness() { convert "$work/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:int(1000*mean)]' info:; }
# Pixels that differ between two shots inside a box.
changed() {
    convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
    compare -metric AE -fuzz 6% "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}
geometry() { xdotool getwindowgeometry "$window" 2>/dev/null | tr '\n' ' '; }
picture=1024x768+128+0
left_bar=128x768+0+0
right_bar=128x768+1152+0
# The title's buttons as the screen shows them (logical x + 128).
config_button=120x30+340+205
# The quit button lit in full: the title has faded in.
on_title() { shot probe; (( $(brightness probe 100x20+1010+660) > 250 )); }
# Clicks on an empty corner of the picture end the logo.
wait_for_title() {
    for _ in $(seq 30); do
        xdotool mousemove 1128 20 click 1
        sleep 1
        on_title && return 0
    done
    return 1
}
# The game gone within 10 s (its closing fade), with status 0.
ended() {
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$1: still running"
        kill -KILL "$pid"
        return
    fi
    wait "$pid" || fail "$1: exit status $?"
}
switch() {
    xdotool key --window "$window" "$1"
    sleep 1.5
}

start_window_game "$game" "$work/game.log"
wait_for_title || fail "no title screen"
[[ $(geometry) == *"Position: 128,0"*"Geometry: 1024x768"* ]] || fail "window at start: $(geometry)"
xdotool mousemove 1128 20
sleep 0.5
shot window

switch f
[[ $(geometry) == *"Geometry: 1280x768"* ]] || fail "full screen: $(geometry)"
shot full
(( $(brightness full "$left_bar") < 5 && $(brightness full "$right_bar") < 5 )) || fail "full screen: the margins are not black"
(( $(changed window full "$picture") < 2000 )) || fail "full screen: the picture is not the window's"

switch e
shot wide
(( $(brightness wide "$left_bar") > 40 && $(brightness wide "$right_bar") > 40 )) || fail "wide: no side bars"
(( $(changed full wide "$picture") < 2000 )) || fail "wide: the picture is not shifted 128 pixels"
# The mouse right of where the settings button would be unshifted lights it.
xdotool mousemove 560 222
sleep 0.5
shot hover
(( $(brightness hover "$config_button") > $(brightness wide "$config_button") + 10 )) || fail "wide: the mouse does not light the settings button"

switch w
[[ $(geometry) == *"Position: 128,0"*"Geometry: 1024x768"* ]] || fail "window again: $(geometry)"
xdotool mousemove 1128 20
sleep 0.5
shot back
(( $(changed window back "$picture") < 2000 )) || fail "window again: the picture differs"

# The wide mode is kept for the next start; its quit button and the box's
# yes take clicks where they are drawn.
switch e
xdotool mousemove 1061 677 && sleep 0.3 && xdotool click 1
sleep 1
xdotool mousemove 572 410 && sleep 0.3 && xdotool click 1
ended "quit from the wide mode"
start_window_game "$game" "$work/game.log"
wait_for_title || fail "no title screen at the second start"
[[ $(geometry) == *"Geometry: 1280x768"* ]] || fail "second start not full screen: $(geometry)"
shot second
(( $(brightness second "$left_bar") > 40 )) || fail "second start: no side bars"
switch w
[[ $(geometry) == *"Geometry: 1024x768"* ]] || fail "second start, window: $(geometry)"
xdotool key --window "$window" alt+F4
ended "Alt+F4"

if [[ $failures -ne 0 ]]; then
    cat "$work/game.log"
    mkdir -p "$build/tests/screen-modes"
    cp "$work"/*.png "$build/tests/screen-modes/" 2>/dev/null
    exit 1
fi
echo "screen modes: ok"
