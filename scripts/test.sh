#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
# once in a plain build, once with AddressSanitizer and UndefinedBehaviorSanitizer.
# The sanitizer phase runs even when plain tests fail, so one run shows every
# failure; the exit status is non-zero if any phase failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
failed=()
start=$SECONDS

# phase NAME COMMAND...: runs one step, logs how long it took, records a failure.
phase() {
    local name=$1 t0=$SECONDS rc=0
    shift
    echo "=== $name"
    "$@" || rc=$?
    echo "=== $name: $((SECONDS - t0)) s, exit $rc"
    [ "$rc" -eq 0 ] || failed+=("$name")
    return 0
}

# Every test case is a process of its own, and many of them spend their time
# waiting for a child process, a lock or a time-out: two cases per core keep
# the cores busy.
tests() {
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$((2 * jobs))"
}

# A build that fails stops everything: its tests could not run.
phase "plain build" bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
[ ${#failed[@]} -eq 0 ] || exit 1
phase "plain tests" tests build

phase "sanitizer build" bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DCFGP_SANITIZE=ON -DCFGP_BUILD_BENCH=OFF
if [[ " ${failed[*]} " != *" sanitizer build "* ]]; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        phase "sanitizer tests" tests build-asan
fi

echo "=== total: $((SECONDS - start)) s"
if [ ${#failed[@]} -ne 0 ]; then
    printf '=== FAILED: %s\n' "${failed[@]}"
    exit 1
fi
echo "=== all phases passed"
