# Shared helpers of the shell tests; source after setting `work`.
#   pids+=($!)   background processes killed at exit
#   fail <what>  counts a failure and goes on
pids=()
failures=0

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # A process that ignores the request must not keep the test waiting.
    for _ in $(seq 20); do
        local alive=
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [[ -z $alive ]] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A copy of the built game in $work/game without stored records, a lock
# folder of the test's own, silent sound and message boxes on stderr; the
# X tools must be installed.
prepare_game() {
    local build=$1
    [[ -x $build/game/brambleway && -f $build/game/brw_sce.dat ]] || { echo "build the brambleway and demo targets first"; exit 1; }
    for tool in Xvfb xdotool import convert compare; do
        command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh test"; exit 1; }
    done
    cp -r "$build/game" "$work/game"
    rm -f "$work/game/brw_system.dat" "$work/game/brw_save.dat" "$work/game"/cg/pSaveThumb*
    mkdir -m 700 "$work/run"
    export XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy BRAMBLE_MESSAGE_BOX=stderr
}

# start_xvfb [Xvfb options]: an X server of the test's own, DISPLAY
# pointing at it, its process id in `xpid`; its screen is `xvfb_screen`
# when set. It never resets: a server resets when its last client leaves
# and refuses clients meanwhile, so a game started again right after the
# first one ended could find no display.
start_xvfb() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp -noreset "$@" 3>"$work/display" 2>"$work/xvfb.err" &
    xpid=$!
    pids+=("$xpid")
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || { cat "$work/xvfb.err"; echo "Xvfb did not start"; exit 1; }
    export DISPLAY=:$(head -1 "$work/display")
    # The game connects only once the server answers: on a busy machine one
    # start found it not yet taking clients.
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

# Starts the game <program> [its arguments] in a window on that server, its
# output added to <log>; sets pid and window, and ends the test when no
# window comes.
start_window_game() {
    SDL_VIDEODRIVER=x11 "$1" "${@:3}" >>"$2" 2>&1 &
    pid=$!
    pids+=("$pid")
    window=
    for _ in $(seq 200); do
        window=$(xdotool search --name "^Brambleway Ver 1.00.00\$" 2>/dev/null | head -1)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || { cat "$2"; fail "no window"; exit 1; }
}

# alt_f4: the close keys, as `key` sends them. A window that closes on the
# press leaves its releases undelivered and the keys down on the server,
# which never resets: the next game would start with them held, so they are
# released here.
alt_f4() {
    key alt+F4
    xdotool keyup F4 Alt_L 2>/dev/null
}

# ends_in_order <pid> <what> [seconds]: the process is gone within a second
# (or the seconds given) of being asked to end, with status 0; one that is not
# is killed. Tests of the way a game ends keep the second; screens' tests that
# only quit at their end give a sanitizer build on a busy machine more.
ends_in_order() {
    local pid=$1 what=$2 seconds=${3:-1}
    for _ in $(seq $((seconds * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$what: still running after $seconds s"
        kill -KILL "$pid"
        return 1
    fi
    wait "$pid"
    local rc=$?
    [[ $rc -eq 0 ]] || { fail "$what: exit status $rc"; return 1; }
}

# Input and looks of the game's window ($window), for the screens' tests:
#   shot <name> [window]   a picture of the window (or another) in $work/<name>.png
#   click <x> <y>, key <key>
#   mean_of <x> <y> <w> <h>          mean brightness (0-1000) of a fresh shot
#   wait_bright <x> <y> <w> <h> <n>  waits (up to 30 s) until above n
#   wait_dark <x> <y> <w> <h> <n>    waits (up to 30 s) until below n
#   share_in <name> <WxH+X+Y> <test> share (0-1000) of a shot's box whose
#                                    pixels pass an fx test, e.g. "r<0.4"
# import waits for a click on a window that has gone: never for long.
shot() { timeout 20 import -window "${2:-$window}" "$work/$1.png" 2>/dev/null; }
click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click 1; }
# Without a game window the key goes to the focus.
key() { xdotool key --window "${window:-}" "$1" 2>/dev/null || xdotool key "$1"; }
mean_of() {
    shot probe
    convert "$work/probe.png" -crop "$3x$4+$1+$2" -format '%[fx:int(1000*mean)]' info: 2>/dev/null
}
# wait_mean <above|below> <x> <y> <w> <h> <n>; a failed shot counts as
# neither.
wait_mean() {
    for _ in $(seq 60); do
        if [[ -n ${pid:-} ]] && ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            echo "the game has ended (status $?)"
            return 1
        fi
        local mean
        mean=$(mean_of "$2" "$3" "$4" "$5")
        if [[ $1 == above ]]; then (( ${mean:-0} > $6 )) && return 0; else (( ${mean:-1000} < $6 )) && return 0; fi
        sleep 0.5
    done
    return 1
}
wait_bright() { wait_mean above "$@"; }
wait_dark() { wait_mean below "$@"; }
share_in() {
    convert "$work/$1.png" -crop "$2" +repage -fx "($3)?1:0" -format '%[fx:int(1000*mean)]' info:
}
# The title's quit button where the logo left it dark.
wait_title() { wait_bright 884 628 100 100 150; }
# pixel <name> <x> <y>: the channels of one pixel of a shot, "r g b".
pixel() { convert "$work/$1.png" -crop "1x1+$2+$3" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:; }
# Pixels that differ between two shots inside a box "WxH+X+Y".
changed() {
    convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
    compare -metric AE -fuzz 10% "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}
settle() { sleep "${1:-2}"; }
# The message window's quick-save button: the play screen.
on_play_screen() {
    shot probe
    (( $(share_in probe 88x30+309+736 "b>0.3 && b>r+0.15") > 300 ))
}
# Keys and clicks end the logo and the opening; the title's first button,
# clicked until the first scene is on screen, starts a new game. A button
# takes a click once the mouse has moved over it on that screen.
new_game() {
    for i in $(seq 20); do
        xdotool mousemove --window "$window" $((228 + i % 2)) 81 click 1
        sleep 1.5
        on_play_screen && return 0
    done
    fail "the title's new game did not lead into the scene"
    return 1
}

# The demo game of <build dir> as a new player starts it, in a window on an
# X server of the test's own; its output in $work/game.log.
open_game_window() {
    prepare_game "$1"
    start_xvfb
    start_window_game "$work/game/brambleway" "$work/game.log"
}
# finish_game <name>: the game, still running, is closed by its window; the
# test ends with its failures (and the game's output) or "<name>: ok".
finish_game() {
    kill -0 "$pid" 2>/dev/null || fail "the game ended on its own"
    alt_f4
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    [[ $failures -eq 0 ]] || { cat "$work/game.log"; exit 1; }
    echo "$1: ok"
}

# Enter until the demo's first choice is on the play screen (its first
# button's blue at (511, 168)), at most <n> times.
until_first_choice() {
    for _ in $(seq "$1"); do
        shot before_choice
        read -r r g b < <(pixel before_choice 511 168)
        (( b > 90 && b > r + 20 )) && return 0
        xdotool key --window "$window" Return
        settle
    done
    return 1
}

# close_box <window>: the close box as a window manager sends it,
# WM_DELETE_WINDOW (no window manager runs here, and xdotool only destroys
# windows).
close_box() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
e = XEvent()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x.XSendEvent(d, e.xclient.window, 0, 0, ctypes.byref(e))
x.XFlush.argtypes = [ctypes.c_void_p]
x.XFlush(d)
PY
}
