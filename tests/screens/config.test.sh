#!/usr/bin/env bash
# The configuration screen as a new player uses it, in a window on an X
# server of its own (Xvfb) with real input: C on the title opens it, the
# text-speed knob dragged to a new place, the back button saves it, and the
# next start shows the knob where it was left.
#   config.test.sh <build dir> [folder to keep the shots in]
set -uo pipefail
build=$1
keep=${2:-}
work=$(mktemp -d /tmp/bw-config-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

prepare_game "$build"
start_xvfb

shot() {
    import -window "$window" "$work/$1.png" 2>/dev/null
    [[ -z $keep ]] || cp "$work/$1.png" "$keep/"
}
settle() { sleep "${1:-1.5}"; }
# The share of gold knob texels in a box "WxH+X+Y", per thousand.
gold() { share_in "$1" "$2" "r>0.85 && g>0.65 && g<0.9 && b<0.6"; }
# The font list's parchment: the configuration screen is up.
on_config_screen() {
    shot probe
    (( $(share_in probe 300x200+580+260 "r>0.85 && g>0.82 && b>0.7") > 500 ))
}
# Clicks end the logo and the opening; C on the title opens the screen.
open_config() {
    for _ in $(seq 20); do
        xdotool key --window "$window" c
        settle
        on_config_screen && return 0
        xdotool mousemove --window "$window" 1010 760 click 1
        settle 0.5
    done
    return 1
}
# The text-speed knob (19 x 32) around the bar pixel x: most of it gold.
knob_at() { (( $(gold "$1" "15x24+$(($2 - 7))+498") > 500 )); }

start_window_game "$work/game/brambleway" "$work/game.log"
open_config || { cat "$work/game.log"; fail "C on the title did not open the configuration screen"; exit 1; }
settle
shot entered
# The default text speed (30) puts the knob centre on bar pixel 340.
knob_at entered $((74 + 340)) || fail "the text-speed knob is not where the default puts it"

# Dragged from there to bar pixel 100: text speed 150.
xdotool mousemove --window "$window" $((74 + 340)) 507
settle 0.5
xdotool mousedown 1
for x in 300 250 200 150 100; do
    xdotool mousemove --window "$window" $((74 + x)) 507
    sleep 0.2
done
xdotool mouseup 1
settle 1
xdotool mousemove --window "$window" 700 740
settle 1
shot dragged
knob_at dragged $((74 + 100)) || fail "the dragged knob did not stay where it was let go"
knob_at dragged $((74 + 340)) && fail "the knob is still at its old place"

# The back button writes the system file at once.
xdotool mousemove --window "$window" 866 712
settle 0.5
xdotool click 1
for _ in $(seq 20); do [[ -f $work/game/brw_system.dat ]] && break; sleep 0.1; done
[[ -f $work/game/brw_system.dat ]] || fail "the back button did not write the system file"
settle
on_config_screen && fail "the back button did not leave the screen"

# Ended without its own exit (which would write the file again), then
# started anew: the knob is where it was left.
kill -KILL "$pid"
wait "$pid" 2>/dev/null
start_window_game "$work/game/brambleway" "$work/game2.log"
open_config || fail "the second start did not open the configuration screen"
settle
shot again
knob_at again $((74 + 100)) || fail "the next start does not show the saved text speed"

alt_f4
ends_in_order "$pid" "the game" 10
(( failures == 0 )) && echo "config: ok"
exit $(( failures > 0 ))
