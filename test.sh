#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the sanitizer
# build (ASan + UBSan) and the fuzz targets (clang, a short run each).
# The normal build's CTest summary comes last.
#   BRAMBLE_FUZZ_SECONDS=60 ./test.sh   longer fuzz runs
set -uo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test || exit 1
jobs=$(nproc)
fuzz_seconds=${BRAMBLE_FUZZ_SECONDS:-10}
failed=0

step() { echo; echo "=== $*"; }

step "sanitizer build (ASan + UBSan)"
if cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAMBLE_SANITIZE=ON >/dev/null &&
   cmake --build build-asan -j "$jobs"; then
  (cd build-asan && ctest -j "$jobs" --output-on-failure) || failed=1
else
  failed=1
fi

step "fuzz targets (${fuzz_seconds} s each)"
if CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     -DBRAMBLE_FUZZ=ON -DBRAMBLE_FUZZ_SECONDS="$fuzz_seconds" >/dev/null &&
   cmake --build build-fuzz -j "$jobs"; then
  (cd build-fuzz && ctest -j "$jobs" --output-on-failure) || failed=1
else
  failed=1
fi

step "normal build"
if cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
   cmake --build build -j "$jobs"; then
  (cd build && ctest -j "$jobs" --output-on-failure) || failed=1
else
  failed=1
fi

if [[ $failed -ne 0 ]]; then
  echo "test.sh: FAILED (see the output above)"
fi
exit $failed
