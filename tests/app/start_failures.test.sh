#!/usr/bin/env bash
# Starts that cannot go on, through the real program: each ends with a
# non-zero status and a message the player sees (on standard error here,
# as there is no display to show a box on).
#   start_failures.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-start-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
chmod 755 "$work"
cp -r "$build/game" "$work/game"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy BRAMBLE_MESSAGE_BOX=stderr BRAMBLE_FRAME_LIMIT=5

# expect_failure <what> <text the player is shown> <command...>
expect_failure() {
    local what=$1 text=$2
    shift 2
    timeout 60 "$@" >"$work/out.log" 2>&1
    local rc=$?
    [[ $rc -ne 0 && $rc -ne 124 ]] || fail "$what: exit status $rc"
    grep -q "$text" "$work/out.log" || { cat "$work/out.log"; fail "$what: the player is not told"; }
}

game=$work/game/brambleway
# No display and no headless driver asked for: not an invisible game.
expect_failure "no display" "画面を表示できません" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game"

export SDL_VIDEODRIVER=offscreen
mv "$work/game/brw_sce.dat" "$work/brw_sce.dat"
expect_failure "no compiled scenario" "brw_sce.dat" "$game"
mv "$work/brw_sce.dat" "$work/game/brw_sce.dat"

# Mode 3 in a folder the player may not write: the compile cannot be kept.
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
    mkdir -m 700 "$work/nobody-run" && chown nobody "$work/nobody-run"
    expect_failure "mode 3 in a read-only folder" "compile.log" \
        env XDG_RUNTIME_DIR="$work/nobody-run" setpriv --reuid=nobody --regid=nogroup --clear-groups "$game" 3
else
    echo "skipped: mode 3 in a read-only folder needs root to become another user"
fi

[[ $failures -eq 0 ]] || exit 1
echo "start failures: ok"
