#!/usr/bin/env bash
# Debug mode 6 as an author starts it, on an X server of its own (Xvfb): the
# game window and both debug windows; the flag window follows the flags the
# demo sets; a value set in it is what the script reads next; closing the
# debug windows leaves the game running and writes their places.
#   debug_windows.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-debugwindows-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"
command -v python3 >/dev/null || { echo "missing python3"; exit 1; }

prepare_game "$build"
# A stored place off every screen counts as none; one on the screen holds.
printf '5000\r\n5000' >"$work/game/FlagDebugWindowSetting.ini"
printf '1000\r\n40' >"$work/game/SceDebugWindowSetting.ini"
start_xvfb
start_window_game "$work/game/brambleway" "$work/game.log" 6

# The shown window of this caption (xdotool's own search misses the
# Japanese one), or nothing.
shown_window() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$1" ]] && { echo "$w"; return; }
    done
}
find_window() {  # find_window <caption>: its id, or nothing after 10 s
    local w
    for _ in $(seq 100); do
        w=$(shown_window "$1")
        [[ -n $w ]] && { echo "$w"; return; }
        sleep 0.1
    done
}
flags=$(find_window "FLAG WINDOW")
scene=$(find_window "実行中のシナリオ表示")
[[ -n $flags && -n $scene ]] || { cat "$work/game.log"; fail "debug windows: flag '$flags', scene '$scene'"; exit 1; }
# The flag window where it was made, its global half hidden; the
# running-scenario window at its stored place.
[[ $(xdotool getwindowgeometry "$flags") == *"Position: 0,0"*"Geometry: 699x197"* ]] || fail "flag window: $(xdotool getwindowgeometry "$flags")"
[[ $(xdotool getwindowgeometry "$scene") == *"Position: 1000,40"* ]] || fail "scene window: $(xdotool getwindowgeometry "$scene")"

# A flag's value static: column c, row r of the shown page.
cell() { echo "34x18+$((41 + 75 * $1))+$((5 + 18 * $2))"; }
# Pixels where the digits of two cells differ (dark glyph pixels only, so
# that the highlight's white does not count).
digits_differ() {  # <shot> <cell> <shot> <cell>
    convert "$work/$1.png" -crop "$2" +repage -threshold 50% "$work/a.png"
    convert "$work/$3.png" -crop "$4" +repage -threshold 50% "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}
highlighted() {  # <shot> <c> <r>: the cell's corner is the highlight's white
    [[ $(pixel "$1" $((43 + 75 * $2)) $((7 + 18 * $3))) == "255 255 255" ]]
}
f7="0 7" f10="1 0" f20="2 0"
# The game window may lie over a debug window: raised first, it shows whole.
debug_shot() {
    xdotool windowraise "$2"
    sleep 0.2
    shot "$1" "$2"
}
own_row=690x15+19+231  # the instruction's own source line, beside the marker

debug_shot title_flags "$flags"
debug_shot title_scene "$scene"
new_game
settle 3
debug_shot play_flags "$flags"
debug_shot play_scene "$scene"
(( $(digits_differ title_flags "$(cell $f7)" play_flags "$(cell $f7)") > 5 )) || fail "f7 did not change when the scene set it"
highlighted play_flags $f7 || fail "f7, set last, is not highlighted"
(( $(changed title_scene play_scene "$own_row") > 100 )) || fail "no source line beside the marker"

# f10 := 5 and f20 := 6 in the flag window: click the value, type, SET.
set_flag() {  # <c> <r> <value>
    xdotool mousemove --window "$flags" $((58 + 75 * $1)) $((14 + 18 * $2)) click 1
    xdotool windowfocus --sync "$flags"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type "$3"
    sleep 0.2
    xdotool mousemove --window "$flags" 442 56 click 1
    sleep 0.5
}
set_flag $f10 5
set_flag $f20 6
xdotool windowfocus --sync "$window"
sleep 0.3
debug_shot set_flags "$flags"
(( $(digits_differ set_flags "$(cell $f10)" set_flags "$(cell $f20)") > 5 )) || fail "f10 and f20 look alike after SET 5 and 6"

# On to the first choice; its first case adds 1 to f10, which now reads 6.
until_first_choice 12
debug_shot row_before "$scene"
xdotool mousemove --window "$window" 511 168 click 1
settle
debug_shot chosen_flags "$flags"
debug_shot chosen_scene "$scene"
(( $(digits_differ chosen_flags "$(cell $f10)" chosen_flags "$(cell $f20)") <= 3 )) || fail "f10 is not 5 + 1 after the choice"
highlighted chosen_flags $f10 || fail "f10, changed by the script, is not highlighted"
(( $(changed row_before chosen_scene "$own_row") > 100 )) || fail "the source view did not follow the script"
cp "$work/chosen_flags.png" "$build/tests/debug-flags-shot.png" 2>/dev/null

# Esc in the running-scenario window and the flag window's close box close
# them; the game goes on.
xdotool windowfocus --sync "$scene"
sleep 0.3
xdotool key Escape
close_box "$flags"
settle 1
[[ -z $(shown_window "FLAG WINDOW") ]] || fail "the flag window is still shown"
[[ -z $(shown_window "実行中のシナリオ表示") ]] || fail "the scene window is still shown"
kill -0 "$pid" 2>/dev/null || fail "the game ended with the debug windows"
[[ $(cat "$work/game/FlagDebugWindowSetting.ini" 2>/dev/null) == $'0\r\n0' ]] || fail "flag window's place: $(od -c "$work/game/FlagDebugWindowSetting.ini" 2>&1)"
[[ $(cat "$work/game/SceDebugWindowSetting.ini" 2>/dev/null) == $'1000\r\n40' ]] || fail "scene window's place: $(od -c "$work/game/SceDebugWindowSetting.ini" 2>&1)"
xdotool windowfocus --sync "$window"
sleep 0.3
shot before_key
xdotool key --window "$window" Return
settle
shot after_key
(( $(changed before_key after_key 900x150+20+500) > 200 )) || fail "the story did not go on after the debug windows closed"

alt_f4
ends_in_order "$pid" "alt+F4" 
[[ $failures -eq 0 ]] || { cat "$work/game.log"; exit 1; }
echo "debug windows: ok"
