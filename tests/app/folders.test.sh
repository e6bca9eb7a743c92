#!/usr/bin/env bash
# The game's files live beside the executable whatever its folder is called
# and wherever the game is started from: a folder name that CP932 cannot
# hold (an accent, an emoji) or with a backslash in it, and a working folder
# whose "compile.log" belongs to somebody else.
#   folders.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-folders-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
game=$work/josé-🎮/a\\b/game
mkdir -p "$game" "$work/launcher"
cp -r "$build/game/." "$game/"
rm -f "$game/brw_system.dat" "$game/brw_save.dat" "$game/compile.log"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRAMBLE_MESSAGE_BOX=stderr
echo "the player's own" > "$work/launcher/compile.log"

(cd "$work/launcher" && BRAMBLE_FRAME_LIMIT=30 timeout 60 "$game/brambleway") >"$work/play.log" 2>&1
rc=$?
[[ $rc -eq 0 ]] || { cat "$work/play.log"; fail "play in the odd folder: exit $rc"; }
[[ $(stat -c %s "$game/brw_system.dat" 2>/dev/null) == 64700 ]] || fail "no system file beside the game"
[[ $(cat "$work/launcher/compile.log") == "the player's own" ]] || fail "the working folder's compile.log was touched"

(cd "$work/launcher" && timeout 60 "$game/brambleway" 2) >"$work/compile.out" 2>&1 || fail "mode 2 in the odd folder"
[[ -f $game/compile.log ]] || fail "mode 2 wrote no compile.log beside the game"
[[ $(cat "$work/launcher/compile.log") == "the player's own" ]] || fail "mode 2 wrote into the working folder's compile.log"
[[ $(ls "$work/launcher") == compile.log ]] || fail "files left in the working folder: $(ls "$work/launcher")"

[[ $failures -eq 0 ]] || exit 1
echo "folders: ok"
