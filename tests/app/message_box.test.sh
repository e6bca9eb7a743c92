#!/usr/bin/env bash
# The player sees the game's message boxes on an X server that has none of
# the core fonts SDL's own box needs (a bare Xvfb): the missing side-bar
# picture is told in a box of its own, not on standard error, and Enter
# closes it and lets the game go on.
#   message_box.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-box-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh test"; exit 1; }
done
cp -r "$build/game" "$work/game"
rm -f "$work/game/cg/pWall".*
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset BRAMBLE_MESSAGE_BOX
start_xvfb

"$work/game/brambleway" >"$work/game.log" 2>&1 &
pid=$!
pids+=("$pid")
title="Brambleway Ver 1.00.00"
box=
for _ in $(seq 600); do
    for w in $(xdotool search --name "^$title\$" 2>/dev/null); do
        [[ $(xdotool getwindowgeometry "$w") == *"Geometry: 1024x768"* ]] || box=$w
    done
    [[ -n $box ]] && break
    sleep 0.1
done
[[ -n $box ]] || { cat "$work/game.log"; fail "no message box"; exit 1; }
sleep 0.5
import -window "$box" "$work/box.png" 2>/dev/null && cp "$work/box.png" "$build/tests/message-box.png" 2>/dev/null
# Dark text on the box's light face.
dark=$(convert "$work/box.png" -threshold 50% -format '%[fx:int(100*(1-mean)+0.5)]' info: 2>/dev/null)
(( ${dark:-0} >= 1 )) || fail "the box shows no text"
grep -q pWall "$work/game.log" && fail "the message went to standard error instead of a box"

xdotool key --window "$box" Return 2>/dev/null
for _ in $(seq 50); do xdotool getwindowname "$box" >/dev/null 2>&1 || break; sleep 0.1; done
xdotool getwindowname "$box" >/dev/null 2>&1 && fail "Enter did not close the box"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the game did not go on after the box"
kill -TERM "$pid"
ends_in_order "$pid" "after the box"

[[ $failures -eq 0 ]] || { cat "$work/game.log"; exit 1; }
echo "message box: ok"
