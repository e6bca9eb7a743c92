#!/usr/bin/env bash
# A player's way through the screens under Xvfb with real input: the title
# shows, a click on new game starts the story, S opens the save screen and
# a click saves into the fourth slot; the game is closed and started again,
# L and a click on that slot bring back the same message.
#   saves.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-saves-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
for tool in Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh test"; exit 1; }
done
cp -r "$build/game" "$work/game"
rm -f "$work/game/brw_system.dat" "$work/game/brw_save.dat" "$work/game"/cg/pSaveThumb*
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy BRAMBLE_MESSAGE_BOX=stderr
game=$work/game/brambleway

start_xvfb
start_game() { start_window_game "$game" "$work/x11.log"; }
shot() { import -window "$window" "$work/$1.png" 2>/dev/null; }
click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click 1; }
key() { xdotool key --window "$window" "$1" 2>/dev/null || xdotool key "$1"; }
# Waits until the title's quit button (881-987 x 625-731) stands where the
# logo left the screen dark.
wait_title() {
    for _ in $(seq 60); do
        sleep 0.5
        shot wait
        local mean
        mean=$(convert "$work/wait.png" -crop 100x100+884+628 -format '%[fx:int(1000*mean)]' info: 2>/dev/null)
        (( ${mean:-0} > 150 )) && return 0
    done
    return 1
}
close_game() {
    key alt+F4
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the game did not close"
}

# --- First run: logo, title, new game, save into slot 4 (record 3).
start_game
wait_title || fail "the title did not show"
shot title
click 228 82                                 # new game
sleep 10                                     # the opening movie (4 s), the first transition and the typewriter
shot story
cp "$work/story.png" "$build/tests/saves-story.png" 2>/dev/null
key s
sleep 1.5
shot save
click 857 349                                # the fourth frame
sleep 2
[[ -f $work/game/cg/pSaveThumb003.png ]] || fail "no thumbnail for slot 4"
[[ -f $work/game/brw_save.dat ]] || fail "no save file"
close_game

# --- Second run: L on the title and a click on the slot.
start_game
wait_title || fail "the title did not show again"
key l
sleep 1.5
shot load
cp "$work/load.png" "$build/tests/saves-load.png" 2>/dev/null
click 857 349
sleep 5
shot loaded
cp "$work/loaded.png" "$build/tests/saves-loaded.png" 2>/dev/null
# The message lines (left of the click-wait cursor) as they were saved.
convert "$work/story.png" -crop 760x150+40+530 +repage "$work/story-text.png"
convert "$work/loaded.png" -crop 760x150+40+530 +repage "$work/loaded-text.png"
diff=$(compare -metric AE -fuzz 8% "$work/story-text.png" "$work/loaded-text.png" null: 2>&1)
(( ${diff%% *} < 200 )) || fail "the loaded message differs from the saved one in $diff pixels"
# And there is text there at all: not a flat area.
colours=$(convert "$work/loaded-text.png" -format '%k' info:)
(( colours > 20 )) || fail "no message text on screen after loading ($colours colours)"
close_game

[[ $failures -eq 0 ]] || { cat "$work/x11.log"; exit 1; }
echo "saves: ok"
