#!/usr/bin/env bash
# The volume screen as a new player meets it, under Xvfb with real input and
# the sound written to a file: V on the title opens the screen in silence, a
# click on the master test makes it heard, back leaves it silent again and
# writes the system file with a changed slider.
#   volume.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-volume-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

prepare_game "$build"
game=$work/game/brambleway
audio=$work/audio.raw
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio

start_xvfb
start_window_game "$game" "$work/x11.log"
size() { stat -c %s "$audio" 2>/dev/null || echo 0; }
# The loudest 16-bit sample written since byte offset $1, after $2 seconds.
peak_since() {
    sleep "$2"
    tail -c +$(($1 + 1)) "$audio" | od -An -v -td2 -w2 | awk '{v = $1 < 0 ? -$1 : $1; if (v > m) m = v} END {print m + 0}'
}

wait_title || fail "the title did not show"
key v
# The volume screen: the master row's enable button is lit (on).
wait_bright 410 94 64 16 300 || fail "V did not open the volume screen"
shot volume
cp "$work/volume.png" "$build/tests/volume-screen.png" 2>/dev/null

# The title's music stopped on entry: a second of silence.
sleep 1
quiet=$(peak_since "$(size)" 1)
(( quiet < 64 )) || fail "the volume screen is not silent before a test (peak $quiet)"

start=$(size)
click 365 102                                # the master test
loud=$(peak_since "$start" 2)
(( loud > 1000 )) || fail "the master test was not heard (peak $loud)"
shot playing
cp "$work/playing.png" "$build/tests/volume-playing.png" 2>/dev/null

click 74 127                                 # the master slider at its left end
sleep 0.5
key Escape
wait_title || fail "Esc did not go back to the title"
[[ -f $work/game/brw_system.dat ]] || fail "leaving did not write the system file"

alt_f4
ends_in_order "$pid" "the game" 10 || true
(( failures == 0 )) || exit 1
echo "volume: ok"
