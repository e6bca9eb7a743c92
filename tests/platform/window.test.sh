#!/usr/bin/env bash
# The real game window: headless on SDL's offscreen driver, then on an X
# server of its own (Xvfb) driven by synthetic input (xdotool), with a
# screenshot of what it drew. The probe program logs every message.
#   window.test.sh <build dir>
set -uo pipefail
build=$1
probe=$build/tests/window_probe
work=$(mktemp -d /tmp/bw-window-XXXXXX)
title="Brambleway Probe $$"
source "$(dirname "$0")/../lib/common.sh"
# A lock folder of our own: the probes leave their lock files there.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
expect() {  # expect <log> <fixed text> <what>
    grep -qF -- "$2" "$1" || fail "$3 (no '$2' in $(basename "$1"))"
}
refuse() {  # refuse <log> <fixed text> <what>
    ! grep -qF -- "$2" "$1" || fail "$3 ('$2' in $(basename "$1"))"
}
wait_for() {  # wait_for <log> <text>: up to 20 s
    for _ in $(seq 200); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "timed out waiting for '$2' in $(basename "$1")"
    return 1
}
count() { grep -cF -- "$2" "$1"; }
ticks_ok() { (( $(count "$1" "msg 0x8001 ") >= 5 )) || fail "fewer than 5 stream ticks in $(basename "$1")"; }
second_refused() {  # a second start with the same title returns at once
    timeout 10 "$probe" "$work/second.log" --title "$title"
    local rc=$?
    [[ $rc -eq 3 ]] || fail "second instance exit code $rc, not 3"
    expect "$work/second.log" "refused" "second instance refused"
}

[[ -x $probe ]] || { echo "missing $probe"; exit 1; }

# --- Headless: the offscreen driver, closed by a posted WM_CLOSE.
log=$work/headless.log
SDL_VIDEODRIVER=offscreen "$probe" "$log" --seconds 2 --title "$title" &
pid=$!
pids+=("$pid")
wait_for "$log" "ready" && second_refused
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || fail "headless probe exit code $rc"
expect "$log" "desktop " "desktop size reported"
ticks_ok "$log"
expect "$log" "msg 0x0010 " "WM_CLOSE"
expect "$log" "msg 0x0002 " "WM_DESTROY"
expect "$log" "bye" "orderly end"

# --- A real X server.
for tool in Xvfb xdotool import stream; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh test"; exit 1; }
done
start_xvfb
export SDL_VIDEODRIVER=x11

log=$work/x11.log
"$probe" "$log" --seconds 60 --title "$title" &
pid=$!
pids+=("$pid")
wait_for "$log" "ready" || exit 1
sleep 0.3

# Centred 1024x768 client area on the 1280x1024 screen: (128, 128).
geometry=$(xdotool search --name "$title" getwindowgeometry 2>/dev/null)
[[ $geometry == *"Position: 128,128"* && $geometry == *"Geometry: 1024x768"* ]] ||
    fail "window not 1024x768 at the centre: $geometry"

xdotool mousemove 300 300 && sleep 0.2 && xdotool click 1
xdotool key Return KP_Enter a F10 Alt_L
xdotool keydown Control_L && sleep 1 && xdotool keyup Control_L
xdotool click 4 click 5 click 3 click 2
# A drag released outside the window.
xdotool mousedown 1 && sleep 0.1 && xdotool mousemove 10 10 && sleep 0.1 && xdotool mouseup 1
sleep 0.5
import -window root "$work/shot.png"
cp "$work/shot.png" "$build/tests/window-shot.png" 2>/dev/null
# Full screen (key F): the picture letterboxed into 1280x1024, 32-pixel bars
# above and below; screen (640, 512) is back-buffer (512, 384).
xdotool key f && sleep 0.5
full=$(xdotool search --name "$title" getwindowgeometry 2>/dev/null)
[[ $full == *"Position: 0,0"* && $full == *"Geometry: 1280x1024"* ]] || fail "full screen: $full"
xdotool mousemove 641 512 && sleep 0.1 && xdotool mousemove 640 512 && sleep 0.1 && xdotool click 1
sleep 0.5
import -window root "$work/full.png"
cp "$work/full.png" "$build/tests/window-full-shot.png" 2>/dev/null
xdotool key w && sleep 0.5
back=$(xdotool search --name "$title" getwindowgeometry 2>/dev/null)
[[ $back == *"Position: 128,128"* && $back == *"Geometry: 1024x768"* ]] || fail "back to the window: $back"
second_refused
alt_f4
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || fail "x11 probe exit code $rc"

expect "$log" "desktop 1280x1024x32" "desktop mode"
# Screen (300, 300) is client (172, 172).
expect "$log" "msg 0x0201 w 0x1 l 0xac00ac" "left click in client pixels"
expect "$log" "click 172 172 cursor 172 172 active 1" "cursor position and active window"
expect "$log" "msg 0x0202 w 0x0 l 0xac00ac" "left release"
(( $(count "$log" "msg 0x0100 w 0xd ") == 2 )) || fail "Enter and keypad Enter as VK_RETURN"
expect "$log" "msg 0x0100 w 0x41 " "letter as upper-case key code"
expect "$log" "msg 0x0104 w 0x79 " "F10 as a system key"
expect "$log" "msg 0x0104 w 0x12 " "Alt as a system key"
refuse "$log" "msg 0x0100 w 0x79 " "F10 reaching the stages"
refuse "$log" "msg 0x0100 w 0x12 " "Alt reaching the stages"
(( $(count "$log" "msg 0x0112 w 0xf100 ") >= 2 )) || fail "menu key system command for Alt and F10"
# A held Ctrl repeats even though the X server does not repeat modifiers.
(( $(grep -cE '^msg 0x0100 w 0x11 l 0x40' "$log") >= 3 )) || fail "held Ctrl repeats"
expect "$log" "msg 0x0101 w 0x11 " "Ctrl release"
expect "$log" "msg 0x020a w 0x780000 " "wheel up"
expect "$log" "msg 0x020a w 0xff880000 " "wheel down"
for m in 0x0204 0x0205 0x0207 0x0208; do expect "$log" "msg $m " "right and middle buttons ($m)"; done
expect "$log" "msg 0x0200 w 0x1 l 0xff8aff8a" "drag outside the window in client pixels"
last_down=$(grep -nF "msg 0x0201 " "$log" | tail -1 | cut -d: -f1)
last_up=$(grep -nF "msg 0x0202 " "$log" | tail -1 | cut -d: -f1)
(( ${last_up:-0} > ${last_down:-0} )) || fail "release outside the window lost"
ticks_ok "$log"
expect "$log" "msg 0x0112 w 0xf060 " "Alt+F4 as the close command"
expect "$log" "msg 0x0002 " "WM_DESTROY"
expect "$log" "bye" "orderly end"

# The screenshot: the window's background, the mark drawn at the click,
# the root window outside.
expect "$log" "click 512 384 cursor 512 384" "full-screen click through the letterbox"
pixel() { stream -map rgb -storage-type char -extract "1x1+$2+$3" "$work/$1" - | od -An -tu1 | xargs; }
check_pixel() {  # check_pixel <shot> <x> <y> <r g b> <what>
    local got
    got=$(pixel "$1" "$2" "$3")
    [[ $got == "$4" ]] || fail "$5 at ($2, $3) in $1: $got"
}
check_pixel shot.png 310 310 "255 255 255" "click mark"
check_pixel shot.png 700 500 "40 80 160" "window background"
[[ $(pixel shot.png 60 60) != "40 80 160" ]] || fail "window drawn outside its place"
check_pixel full.png 650 520 "255 255 255" "full-screen click mark"
check_pixel full.png 100 600 "40 80 160" "full-screen background"
check_pixel full.png 640 10 "0 0 0" "letterbox bar"

if (( failures > 0 )); then
    echo "--- headless log"; grep -v 'msg 0x8001' "$work/headless.log"
    echo "--- x11 log"; grep -v 'msg 0x8001' "$work/x11.log"
    exit 1
fi
echo "window test passed"
