#!/usr/bin/env bash
# The signals that end a program, sent to the running game (headless): each
# ends it in its usual order within a second, the system file written. The
# backdrop picture is a pipe nobody writes to: the start must not wait on it.
#   signals.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-signals-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
cp -r "$build/game" "$work/game"
rm -f "$work/game/cg/bgb.gax" "$work/game/cg/bgb.png"
mkfifo "$work/game/cg/bgb.gax"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRAMBLE_MESSAGE_BOX=stderr

for signal in TERM INT HUP; do
    rm -f "$work/game/brw_system.dat"
    : >"$work/$signal.log"
    "$work/game/brambleway" >"$work/$signal.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    # The picture's message comes just before the loop starts.
    for _ in $(seq 300); do grep -q bgb "$work/$signal.log" && break; sleep 0.1; done
    grep -q bgb "$work/$signal.log" || { fail "$signal: the start hung on the pipe"; kill -KILL "$pid"; continue; }
    sleep 0.5
    kill -"$signal" "$pid"
    ends_in_order "$pid" "SIG$signal"
    [[ $(stat -c %s "$work/game/brw_system.dat" 2>/dev/null) == 64700 ]] || fail "SIG$signal: no system file"
done

[[ $failures -eq 0 ]] || { tail -5 "$work"/*.log; exit 1; }
echo "signals: ok"
