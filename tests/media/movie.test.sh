#!/usr/bin/env bash
# The demo's opening movie as a new player meets it: the real program in a
# window on an X server of its own (Xvfb), past the logo and the title's new
# game; a screenshot mid-movie shows the movie's green field and its
# shapes moving, and a click ends the movie for the first scene.
#   movie.test.sh <build dir>
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/bw-movie-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"

[[ -x $build/game/brambleway && -f $build/game/movie/op.mpg ]] || { echo "build the brambleway and demo targets first"; exit 1; }
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh test"; exit 1; }
done
cp -r "$build/game" "$work/game"
rm -f "$work/game/brw_system.dat" "$work/game/brw_save.dat"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy

start_xvfb
start_window_game "$work/game/brambleway" "$work/game.log"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the client area

# The pixel at client (x, y) of a fresh screenshot, as "r g b".
pixel() {
    import -window root "$work/shot.png" 2>/dev/null || { echo "0 0 0"; return; }
    convert "$work/shot.png" -crop "1x1+$((X + $1))+$((Y + $2))" \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}
# The movie's field: 0x1e6b3a, green well above red and blue.
is_field() { local r g b; read -r r g b <<<"$1"; (( g > 90 && g > r + 40 && g > b + 30 )); }
# The stages take the button under the pointer from its last move.
click() {
    xdotool mousemove --window "$window" 5 5
    sleep 0.1
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool click 1
}

# Past the logo (a click shortens it) to the title; then its first button.
movie=
for _ in $(seq 60); do
    click 228 82
    sleep 0.5
    if is_field "$(pixel 40 700)"; then movie=yes; break; fi
done
[[ -n $movie ]] || fail "the opening movie never showed (pixel $(pixel 40 700))"
cp "$work/shot.png" "$build/tests/movie-shot.png" 2>/dev/null

# Mid-movie: still the field a moment later, and the shapes have moved.
if [[ -n $movie ]]; then
    cp "$work/shot.png" "$work/first.png"
    sleep 0.4
    is_field "$(pixel 40 700)" || fail "the movie did not stay on screen"
    cp "$work/shot.png" "$build/tests/movie-shot-2.png" 2>/dev/null
    moved=$(compare -metric AE -fuzz 10% "$work/first.png" "$work/shot.png" null: 2>&1 | cut -d' ' -f1)
    (( ${moved%.*} > 5000 )) || fail "the movie's pictures did not move ($moved pixels changed)"

    # A click ends the movie: the first scene's pictures replace it.
    click 512 400
    gone=
    for _ in $(seq 40); do
        sleep 0.25
        if ! is_field "$(pixel 40 700)"; then gone=yes; break; fi
    done
    [[ -n $gone ]] || fail "a click did not end the movie"
    cp "$work/shot.png" "$build/tests/movie-after.png" 2>/dev/null
fi

alt_f4
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the window did not close on Alt+F4"
grep -i "movie" "$work/game.log" && fail "the movie logged a problem"

[[ $failures -eq 0 ]] || { cat "$work/game.log"; exit 1; }
echo "movie: ok"
