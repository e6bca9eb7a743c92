#!/usr/bin/env bash
# The real program on the demo data, started as a new player would, with
# SDL's disk audio driver: the title's music (track 9) is heard in the
# written mix, not silent and at its own pitch.
#   title_music.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-music-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/bgm/09.eog ]] || { echo "build the brambleway and demo targets first"; exit 1; }
cp -r "$build/game" "$work/game"
rm -f "$work/game/brw_system.dat" "$work/game/brw_save.dat"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
# About fifteen seconds: the logo, then the title with its music.
(cd / && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" \
    BRAMBLE_FRAME_LIMIT=900 timeout 120 "$work/game/brambleway") >"$work/run.log" 2>&1
rc=$?
[[ $rc -eq 0 ]] || { cat "$work/run.log"; fail "exit code $rc"; }
"$build/tests/pitch_probe" "$work/mix.raw" "$work/game/bgm/09.eog" || fail "title music"
exit $((failures > 0))
