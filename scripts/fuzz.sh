#!/usr/bin/env bash
# Builds the libFuzzer targets in their own tree (clang, every library
# instrumented for coverage, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each one from the kept fixtures as seeds.
#
#   scripts/fuzz.sh                  the CI run: a fixed number of inputs per
#                                    target, fixed random seed, fresh corpus
#   scripts/fuzz.sh --time 600 [TARGET...]
#                                    a longer run for people: that many seconds
#                                    per target, corpus kept in build-fuzz/corpus/
#
# Options: --build DIR (default build-fuzz), --runs N (every target), --time S.
# A crash, a leak, undefined behaviour or an input slower than 25 s fails the
# run; the input is saved under DIR/artifacts/ and the line to replay it is
# printed. A crashing input is then added to the target's fixtures folder under
# a name that says what it is, where the unit tests read it too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
runs=""
seconds=""
only=()
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --time) seconds=$2; shift 2 ;;
    -h | --help) sed -n '2,17p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) only+=("$1"); shift ;;
    esac
done

# target, inputs of the CI run, seed folders (relative to the source tree).
# The module reader also starts from the modules the compiler makes of the
# resource-script fixtures, so that it begins inside the format.
targets=(
    "fuzz_profile 200000 tests/base/fixtures"
    "fuzz_rcparse 150000 tests/rc/fixtures"
    "fuzz_resformat 500000 tests/rc/fixtures"
)

CC=clang CXX=clang++ CFGP_BUILD_TARGETS="cfgp_fuzzers cfgp-rc" \
    bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCFGP_FUZZ=ON -DCFGP_WERROR=ON -DCFGP_BUILD_BENCH=OFF

module_seeds=$build/seeds/modules
rm -rf "$module_seeds"
mkdir -p "$module_seeds" "$build/artifacts"
for rc in "$root"/tests/rc/fixtures/*.rc; do
    "$build/bin/cfgp-rc" "$rc" -o "$module_seeds/$(basename "$rc" .rc).mod"
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for entry in "${targets[@]}"; do
    read -r name ci_runs seeds <<<"$entry"
    if [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
        continue
    fi
    seed_dirs=("$root/$seeds")
    [ "$name" != fuzz_resformat ] || seed_dirs+=("$module_seeds")
    if [ -n "$seconds" ]; then
        corpus=$build/corpus/$name
        mkdir -p "$corpus"
        limit=(-max_total_time="$seconds")
    else
        corpus=$build/corpus-ci/$name
        rm -rf "$corpus"
        mkdir -p "$corpus"
        limit=(-runs="${runs:-$ci_runs}" -seed=1)
    fi
    echo "--- $name ${limit[*]}"
    rc=0
    "$build/bin/$name" "${limit[@]}" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" "${seed_dirs[@]}" </dev/null \
        >"$build/$name.log" 2>&1 || rc=$?
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$build/$name.log" || true
    if [ "$rc" -ne 0 ]; then
        tail -n 60 "$build/$name.log"
        echo "--- $name failed (exit $rc); replay: $build/bin/$name $build/artifacts/$name-*"
        failed+=("$name")
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz targets failed: ${failed[*]}"; exit 1; }
