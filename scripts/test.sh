#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every check:
# the format check, the plain build and its tests, clang-tidy, the build and
# tests with AddressSanitizer and UndefinedBehaviorSanitizer, the tests that
# cross threads with ThreadSanitizer, and the fuzz targets for a fixed number
# of inputs. Builds fail on any compiler warning. Later phases run even when
# earlier ones fail (only a failed plain build stops the run), so one run shows
# every failure; the exit status is non-zero if any phase failed.
# docs/checks.md describes each phase and how to run it by hand.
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

phase "format check" bash scripts/check-format.sh

# A build that fails stops everything: its tests could not run. The builds
# keep the debug information of lines only: reports and backtraces need no
# more, and it saves a third of the compile time.
phase "plain build" bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCFGP_WERROR=ON \
    -DCFGP_DEBUG_INFO=lines
[[ " ${failed[*]} " != *" plain build "* ]] || exit 1
phase "plain tests" tests build
phase "clang-tidy" bash scripts/tidy.sh build

phase "sanitizer build" bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DCFGP_SANITIZE=ON -DCFGP_WERROR=ON -DCFGP_BUILD_BENCH=OFF -DCFGP_DEBUG_INFO=lines
if [[ " ${failed[*]} " != *" sanitizer build "* ]]; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        phase "sanitizer tests" tests build-asan
fi

# The tests that cross threads (label "threads") under ThreadSanitizer.
phase "thread sanitizer build" env CFGP_BUILD_TARGETS=cfgp_thread_tests \
    bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug -DCFGP_TSAN=ON \
    -DCFGP_WERROR=ON -DCFGP_BUILD_BENCH=OFF -DCFGP_DEBUG_INFO=lines
if [[ " ${failed[*]} " != *" thread sanitizer build "* ]]; then
    phase "thread sanitizer tests" ctest --test-dir build-tsan -L threads --output-on-failure \
        --no-tests=error -j "$jobs"
fi

phase "fuzz targets" bash scripts/fuzz.sh

echo "=== total: $((SECONDS - start)) s"
if [ ${#failed[@]} -ne 0 ]; then
    printf '=== FAILED: %s\n' "${failed[@]}"
    exit 1
fi
echo "=== all phases passed"
