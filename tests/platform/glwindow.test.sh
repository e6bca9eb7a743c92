#!/usr/bin/env bash
# The graphics device in a real window on an X server of its own: the
# device checks that read the window back from the server.
#   glwindow.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-glwindow-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"
command -v Xvfb >/dev/null || { echo "missing Xvfb: run scripts/deps.sh test"; exit 1; }
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
start_xvfb
[[ -x $build/tests/glwindow_check ]] || { echo "missing $build/tests/glwindow_check"; exit 1; }
"$build/tests/glwindow_check" >"$work/log" 2>&1 || { cat "$work/log"; fail "device checks in an X window"; }
(( failures == 0 )) && echo "window device test passed"
exit $((failures > 0))
