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
# Tries a check every half second for up to <tries> times.
eventually() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}
# A shot taken once the picture has stopped changing (fades, the cover).
steady_shot() {
    shot "$1"
    for _ in $(seq 20); do
        sleep 0.5
        shot steady
        (( $(changed "$1" steady 1280x768+0+0) < 50 )) && return 0
        mv "$work/steady.png" "$work/$1.png"
    done
    return 1
}
# The quit button lit in full: the title has faded in.
on_title() { shot probe; (( $(brightness probe 100x20+1010+660) > 250 )); }
# Clicks on an empty corner of the picture end the logo.
title_after_clicks() { xdotool mousemove 1128 20 click 1; sleep 0.5; on_title; }
sized() { [[ $(geometry) == *"$1"* ]]; }
# A key, then the window at its new size and a steady picture.
switch() {
    xdotool key --window "$window" "$1"
    eventually 20 sized "$2" || fail "after $1: $(geometry)"
    steady_shot "$3" || fail "after $1: the picture does not settle"
}
# A click once the mouse has been over the place for a frame.
click_at() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; sleep 0.5; }
box_open() { shot probe; (( $(brightness probe 100x20+1010+660) < 200 )); }
quit_box_after_click() { click_at 1061 677; box_open; }
gone_after_yes() { click_at 572 410; sleep 1; ! kill -0 "$pid" 2>/dev/null; }
# The game's end with status 0 (it has ended or is asked to).
ended() {
    eventually 20 eval '! kill -0 "$pid" 2>/dev/null'
    if kill -0 "$pid" 2>/dev/null; then
        fail "$1: still running"
        kill -KILL "$pid"
        return
    fi
    wait "$pid" || fail "$1: exit status $?"
}
in_window="Position: 128,0 (screen: 0)   Geometry: 1024x768"
on_screen="Position: 0,0 (screen: 0)   Geometry: 1280x768"

start_window_game "$game" "$work/game.log"
eventually 30 title_after_clicks || fail "no title screen"
sized "$in_window" || fail "window at start: $(geometry)"
steady_shot window || fail "the title does not settle"

switch f "$on_screen" full
(( $(brightness full "$left_bar") < 5 && $(brightness full "$right_bar") < 5 )) || fail "full screen: the margins are not black"
(( $(changed window full "$picture") < 2000 )) || fail "full screen: the picture is not the window's"

switch e "$on_screen" wide
(( $(brightness wide "$left_bar") > 40 && $(brightness wide "$right_bar") > 40 )) || fail "wide: no side bars"
(( $(changed full wide "$picture") < 2000 )) || fail "wide: the picture is not shifted 128 pixels"
# The mouse right of where the settings button would be unshifted lights it.
xdotool mousemove 560 222
lit() { shot hover; (( $(brightness hover "$config_button") > $(brightness wide "$config_button") + 10 )); }
eventually 10 lit || fail "wide: the mouse does not light the settings button"
xdotool mousemove 1128 20

switch w "$in_window" back
(( $(changed window back "$picture") < 2000 )) || fail "window again: the picture differs"

# The wide mode is kept for the next start; its quit button and the box's
# yes take clicks where they are drawn.
switch e "$on_screen" wide_again
eventually 10 quit_box_after_click || fail "wide: the quit button takes no click"
eventually 10 gone_after_yes || fail "wide: the box's yes takes no click"
ended "quit from the wide mode"
start_window_game "$game" "$work/game.log"
eventually 30 title_after_clicks || fail "no title screen at the second start"
sized "$on_screen" || fail "second start not full screen: $(geometry)"
steady_shot second
(( $(brightness second "$left_bar") > 40 )) || fail "second start: no side bars"
switch w "$in_window" second_window
alt_f4
ended "Alt+F4"

if [[ $failures -ne 0 ]]; then
    cat "$work/game.log"
    mkdir -p "$build/tests/screen-modes"
    cp "$work"/*.png "$build/tests/screen-modes/" 2>/dev/null
    exit 1
fi
echo "screen modes: ok"
