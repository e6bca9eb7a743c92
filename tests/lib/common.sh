# Shared helpers of the shell tests; source after setting `work`.
#   pids+=($!)   background processes killed at exit
#   fail <what>  counts a failure and goes on
pids=()
failures=0

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
