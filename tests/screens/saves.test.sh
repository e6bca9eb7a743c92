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

prepare_game "$build"
game=$work/game/brambleway

start_xvfb
start_game() { start_window_game "$game" "$work/x11.log"; }
# A save or load screen: its fourth frame on parchment.
wait_frames() { wait_bright 780 388 150 20 500; }
# Waits until the message lines show text and stay as they are (the
# typewriter has finished), then keeps that shot under the name.
wait_message() {
    local last= same=0
    for _ in $(seq 80); do
        sleep 0.5
        shot "$1"
        convert "$work/$1.png" -crop 760x150+40+530 +repage "$work/$1-text.png"
        local colours sum
        colours=$(convert "$work/$1-text.png" -format '%k' info:)
        sum=$(convert "$work/$1-text.png" rgb:- | md5sum)
        if [[ $sum == "$last" ]]; then same=$((same + 1)); else same=0; fi
        last=$sum
        # Still for a second and a half: nothing is being typed any more.
        (( colours > 20 && same >= 3 )) && return 0
    done
    return 1
}
close_game() {
    alt_f4
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the game did not close"
}

# --- First run: logo, title, new game, save into slot 4 (record 3).
start_game
wait_title || fail "the title did not show"
shot title
click 228 82                                 # new game
# The opening movie, the first transition and the typewriter.
wait_message story || fail "no message after new game"
cp "$work/story.png" "$build/tests/saves-story.png" 2>/dev/null
key s
wait_frames || fail "S did not open the save screen"
click 857 349                                # the fourth frame
for _ in $(seq 60); do [[ -f $work/game/cg/pSaveThumb003.png ]] && break; sleep 0.5; done
[[ -f $work/game/cg/pSaveThumb003.png ]] || fail "no thumbnail for slot 4"
[[ -f $work/game/brw_save.dat ]] || fail "no save file"
close_game

# --- Second run: L on the title and a click on the slot.
start_game
wait_title || fail "the title did not show again"
key l
wait_frames || fail "L did not open the load screen"
shot load
cp "$work/load.png" "$build/tests/saves-load.png" 2>/dev/null
click 857 349
wait_message loaded || fail "no message after loading"
cp "$work/loaded.png" "$build/tests/saves-loaded.png" 2>/dev/null
# The message lines (left of the click-wait cursor) as they were saved.
diff=$(compare -metric AE -fuzz 8% "$work/story-text.png" "$work/loaded-text.png" null: 2>&1)
pixels=${diff%% *}
[[ $pixels =~ ^[0-9]+$ ]] && (( pixels < 200 )) || fail "the loaded message differs from the saved one: $diff"
close_game

[[ $failures -eq 0 ]] || { cat "$work/x11.log"; exit 1; }
echo "saves: ok"
