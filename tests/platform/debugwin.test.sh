#!/usr/bin/env bash
# A debug window beside the game window on an X server of its own: clicks,
# typing and its close box reach the debug window's procedure and never the
# game's queue; the game runs on after the debug window is closed.
#   debugwin.test.sh <build dir>
set -uo pipefail
build=$1
probe=$build/tests/debugwin_probe
work=$(mktemp -d /tmp/bw-debugwin-XXXXXX)
source "$(dirname "$0")/../lib/common.sh"
[[ -x $probe ]] || { echo "missing $probe"; exit 1; }
command -v python3 >/dev/null || { echo "missing python3"; exit 1; }
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
start_xvfb
log=$work/probe.log

wait_for() {  # wait_for <text>: up to 20 s
    for _ in $(seq 200); do
        grep -qF -- "$1" "$log" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "timed out waiting for '$1'"
    return 1
}
expect() { grep -qF -- "$1" "$log" || fail "$2 (no '$1')"; }
refuse() { ! grep -qE -- "$1" "$log" || fail "$2 ('$1' in the log)"; }

pixel() { stream -map rgb -storage-type char -extract "1x1+$1+$2" "$work/shot.png" - | od -An -tu1 | xargs; }

"$probe" "$log" --seconds 60 &
pid=$!
pids+=("$pid")
wait_for "ready" || exit 1
sleep 0.5
debug=$(xdotool search --name "^Probe Debug\$" | head -1)
game=$(xdotool search --name "^Probe Game\$" | head -1)
[[ -n $debug && -n $game ]] || { fail "windows not found"; exit 1; }
geometry=$(xdotool getwindowgeometry "$debug")
[[ $geometry == *"Position: 700,40"* && $geometry == *"Geometry: 320x200"* ]] || fail "debug window placed: $geometry"

# Client (50, 20) of the window at (700, 40): a click on no control, which
# also gives the window the keyboard (no window manager runs here).
xdotool mousemove 750 60 click 1
sleep 0.2
# Into the edit field, its text replaced, then the button.
# Each step waits for the probe: a sanitizer build on a busy machine draws
# slowly, and one run lost the edit typed at full speed.
xdotool mousemove 860 92 click 1
sleep 0.5
xdotool key ctrl+a
sleep 0.3
xdotool type --delay 100 "42"
sleep 0.3
# Enter leaves the field the keyboard, as a dialog's does.
xdotool key --delay 300 Return q
sleep 0.3
# Copied and pasted behind itself through the system clipboard.
xdotool key --delay 300 ctrl+a ctrl+c End ctrl+v
sleep 0.5
xdotool mousemove 738 92 click 1
sleep 0.5
import -window root "$work/shot.png"
cp "$work/shot.png" "$build/tests/debugwin-shot.png" 2>/dev/null
# Static 12 shown by the button, drawn on the highlight's white; the window's
# grey elsewhere; the game's own colour in its window.
[[ $(pixel 712 124) == "255 255 255" ]] || fail "highlighted static: $(pixel 712 124)"
[[ $(pixel 1010 140) == "240 240 240" ]] || fail "debug window background: $(pixel 1010 140)"
xdotool key Escape
sleep 0.3
close_box "$debug"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the game ended with the debug window"
[[ -z $(xdotool search --onlyvisible --name "^Probe Debug\$") ]] || fail "debug window still shown"
# A click in the game window takes the keyboard back.
xdotool mousemove 400 400 click 1
sleep 0.2
xdotool key a
sleep 0.3
alt_f4
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || fail "probe exit code $rc"

expect "debug click 50 20" "click on no control in client pixels"
expect "debug command 10 text '42q42q'" "typed and pasted text read back at the button"
expect "debug command 2 " "Escape as the cancel command"
expect "debug close at 700 40 shown 0" "close box hides, then tells the procedure"
# The game's only WM_CLOSE is its own Alt+F4, after the debug window closed.
(( $(grep -c '^game 0x0010 ' "$log") == 1 )) || fail "WM_CLOSE count"
closed_at=$(grep -n -m1 'debug close' "$log" | cut -d: -f1)
game_close_at=$(grep -n -m1 '^game 0x0010 ' "$log" | cut -d: -f1)
(( ${game_close_at:-0} > ${closed_at:-0} )) || fail "the debug window's close reached the game"
# Keys typed into the debug window never reach the game: its first key is
# the 'a' pressed after the focus came back.
first_key=$(grep -m1 -E '^game 0x010[04] ' "$log")
[[ $first_key == "game 0x0100 w 0x41" ]] || fail "first game key: '$first_key'"
(( $(grep -c '^game 0x0201 ' "$log") == 1 )) || fail "debug window clicks reaching the game"
expect "bye" "orderly end"
(( failures == 0 )) && echo "debug window test passed"
exit $((failures > 0))
