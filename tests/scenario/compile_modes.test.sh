#!/usr/bin/env bash
# Command-line modes 2 and 4 through the built program: they compile the
# definition file and the scenario from the program's folder, exit 0 on
# success and non-zero on failure, and never start the game.
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/game/brambleway" "$work/"
cp "$build/game/brw_sce.txt" "$build/game/brw_define.txt" "$work/"
fail() { echo "FAILED: $*"; exit 1; }

cd "$work"
./brambleway 2 > out.txt 2>&1 || fail "mode 2 on the demo"
[[ ! -e brw_system.dat ]] || fail "mode 2 started the game (system file written)"
for f in brw_sce.dat brw_define.dat tudebug.bin; do [[ -s $f ]] || fail "mode 2 left no $f"; done

rm -f brw_sce.dat brw_define.dat
./brambleway 4 > out.txt 2>&1 || fail "mode 4 on the demo"
[[ -s brw_define.dat && ! -e brw_sce.dat ]] || fail "mode 4 compiles the definition file only"

# A broken scenario: non-zero, and the report with its line in the log.
printf 'FlagSet f1 1\r\nGoto nowhere\r\nFlagSet 5 1\r\n' > brw_sce.txt
if ./brambleway 2 > out.txt 2>&1; then fail "mode 2 succeeded on a broken scenario"; fi
iconv -f CP932 -t UTF-8 compile.log | grep -q 'フラグを指す語ではありません。(Line:3)' || fail "no report line in compile.log"

# Each compile run starts a fresh log: mode 4 keeps nothing of the last run.
./brambleway 4 > out.txt 2>&1 || fail "mode 4 after a failed mode 2"
! iconv -f CP932 -t UTF-8 compile.log 2>/dev/null | grep -q 'Line:3' || fail "mode 4 appended to the last run's log"

# Every failure leaves its reason in the log: an empty source, a compiled
# file that may not be replaced.
log_says() { iconv -f CP932 -t UTF-8 compile.log 2>/dev/null | grep -q "$1"; }
: > brw_sce.txt
if ./brambleway 2 > out.txt 2>&1; then fail "mode 2 succeeded on an empty scenario"; fi
log_says 'brw_sce.txt」が空か' || fail "no reason in the log for an empty scenario"
cp "$build/game/brw_sce.txt" brw_sce.txt
cp "$build/game/brw_sce.dat" brw_sce.dat
chmod 444 brw_sce.dat
if ./brambleway 2 > out.txt 2>&1; then fail "mode 2 succeeded with a read-only brw_sce.dat"; fi
log_says 'brw_sce.dat」を書き込めない' || fail "no reason in the log for a read-only brw_sce.dat"
chmod 644 brw_sce.dat

# Mode 4 without a definition source ends with failure, the game not started:
# with a playable scenario beside it, a game that started would run its few
# frames and write the system file at exit.
rm -f brw_define.txt brw_system.dat
cp "$build/game/brw_sce.dat" .
mkdir -m 700 run
export XDG_RUNTIME_DIR=$work/run BRAMBLE_FRAME_LIMIT=3
if ./brambleway 4 > out.txt 2>&1; then fail "mode 4 succeeded without a source"; fi
[[ ! -e brw_system.dat ]] || fail "mode 4 started the game (system file written)"
log_says 'brw_define.txt」が空か' || fail "no reason in the log for a missing definition source"
echo "compile modes: ok"
