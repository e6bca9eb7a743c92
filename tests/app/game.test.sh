#!/usr/bin/env bash
# The real program on the demo data, as a player starts it: headless for a
# bounded number of frames, then in a window on an X server of its own
# (Xvfb), closed with Alt+F4. Each run must leave the system file written.
#   game.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-game-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
# A copy of the game folder of our own; a lock folder of our own, so that
# other runs of the game do not count as a second instance.
cp -r "$build/game" "$work/game"
rm -f "$work/game/brw_system.dat" "$work/game/brw_save.dat"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
game=$work/game/brambleway

system_file_ok() {  # the scrambled record: 20-byte header + 64,680 bytes
    local file=$work/game/brw_system.dat
    [[ -f $file ]] || { fail "$1: no system file"; return; }
    [[ $(stat -c %s "$file") -eq 64700 ]] || fail "$1: system file of $(stat -c %s "$file") bytes"
    [[ $(head -c 4 "$file" | od -An -tx1 | tr -d ' ') == 00000001 ]] || fail "$1: system file tag"
}

# --- Headless: the offscreen driver, 60 frames, then the orderly end.
(cd / && SDL_VIDEODRIVER=offscreen BRAMBLE_FRAME_LIMIT=60 timeout 60 "$game") >"$work/headless.log" 2>&1
rc=$?
[[ $rc -eq 0 ]] || { cat "$work/headless.log"; fail "headless run exit code $rc"; }
system_file_ok headless

# --- A window on a real X server.
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh test"; exit 1; }
done
rm -f "$work/game/brw_system.dat"
start_xvfb
SDL_VIDEODRIVER=x11 "$game" >"$work/x11.log" 2>&1 &
pid=$!
pids+=("$pid")
title="Brambleway Ver 1.00.00"
window=
for _ in $(seq 200); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -1)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { cat "$work/x11.log"; fail "no window"; exit 1; }
geometry=$(xdotool getwindowgeometry "$window")
[[ $geometry == *"Geometry: 1024x768"* ]] || fail "window is not 1024x768: $geometry"
# The centred client area shows the backdrop: dark blue, not black. A busy
# machine may take a while to present the first frame.
backdrop=
for _ in $(seq 40); do
    sleep 0.5
    import -window root "$work/shot.png" 2>/dev/null || continue
    read -r r g b < <(convert "$work/shot.png" -crop 1x1+640+512 -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:)
    if (( ${b:-0} > 40 && ${b:-0} > ${r:-0} + 20 )); then backdrop=yes; break; fi
done
cp "$work/shot.png" "$build/tests/game-shot.png" 2>/dev/null
[[ -n $backdrop ]] || fail "centre pixel (${r:-?},${g:-?},${b:-?}) is not the backdrop"
alt_f4
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the window did not close on Alt+F4"
else
    wait "$pid"
    rc=$?
    [[ $rc -eq 0 ]] || fail "windowed run exit code $rc"
fi
system_file_ok windowed

[[ $failures -eq 0 ]] || { cat "$work/x11.log"; exit 1; }
echo "game: ok"
