#!/usr/bin/env bash
# The game in a window on an X server of its own, ended from outside: the
# window destroyed (xdotool windowclose), the client's connection killed
# (xdotool windowkill), the X server itself stopped, and the end signals.
# Each must end the game within a second in its usual order, with the
# system file written, and never leave it spinning.
#   display_loss.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-xloss-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh test"; exit 1; }
done
cp -r "$build/game" "$work/game"
# The side bar's message comes just before the loop starts.
rm -f "$work/game/cg/pWall".*
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy BRAMBLE_MESSAGE_BOX=stderr
title="Brambleway Ver 1.00.00"

# run_and_end <what> <how to end it>: the game shows its window, is ended,
# and must be gone within a second with its system file.
run_and_end() {
    local what=$1 how=$2
    rm -f "$work/game/brw_system.dat"
    "$work/game/brambleway" >"$work/$what.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    window=
    for _ in $(seq 600); do
        window=$(xdotool search --name "^$title\$" 2>/dev/null | head -1)
        [[ -n $window ]] && grep -q pWall "$work/$what.log" && break
        sleep 0.1
    done
    [[ -n $window ]] || { fail "$what: no window"; kill -KILL "$pid"; return; }
    sleep 0.5  # into the loop
    eval "$how"
    ends_in_order "$pid" "$what" || return
    [[ $(stat -c %s "$work/game/brw_system.dat" 2>/dev/null) == 64700 ]] || fail "$what: no system file"
}

start_xvfb
run_and_end windowclose 'xdotool windowclose "$window"'
run_and_end windowkill 'xdotool windowkill "$window"'
for signal in TERM INT HUP; do run_and_end "SIG$signal" "kill -$signal \$pid"; done
run_and_end "X server stopped" 'kill "$xpid"'

[[ $failures -eq 0 ]] || { tail -n 3 "$work"/*.log; exit 1; }
echo "display loss: ok"
