#!/usr/bin/env bash
# Instructions of the whole process under callgrind, every thread counted:
# cfgp-host with a cancel script for caller flags 0x3 and the minimal Qt
# program that shows one dialog, each run RUNS times (default 5) over a
# private copy of the demo product folder:
#   bench/process_instructions.sh [BUILD_DIR] [RUNS]
# prints the median, lowest and highest count of each and the ratio of the
# medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
work=$(mktemp -d)
# The runtime folder on a memory file system when there is one, as a desktop
# session's is.
if [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ]; then
    runtime=$(mktemp -d /dev/shm/cfgp-bench-runtime-XXXXXX)
else
    runtime=$(mktemp -d)
fi
trap 'rm -rf "$work" "$runtime"' EXIT
cp -r "$build/demo" "$work/product"
cp "$root/demo/Tarvo.ini" "$work/product/Tarvo.ini"
mkdir -m 0700 "$work/config"
chmod 0700 "$runtime"
printf 'wait 1034\ncancel\n' > "$work/cancel.txt"
export TARVO_HOME=$work/product XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$runtime
export QT_QPA_PLATFORM=offscreen
count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>"$work/log" ||
        { cat "$work/log" >&2; exit 1; }
    awk '/^summary:/ { print $2 }' "$work/cg.out"
    rm -f "$work"/cg.out*
}
stats() { sort -n | awk '{ a[NR] = $1 } END { m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%d %d %d\n", m, a[1], a[NR] }'; }
host=$(for _ in $(seq "$runs"); do count "$build/bin/cfgp-host" --flags 0x3 --script "$work/cancel.txt"; done | stats)
floor=$(for _ in $(seq "$runs"); do count "$build/bin/bench_min_qt_dialog"; done | stats)
printf '%-24s %14s %14s %14s\n' program "median Ir" "min Ir" "max Ir"
printf '%-24s %14s %14s %14s\n' cfgp-host $host
printf '%-24s %14s %14s %14s\n' bench_min_qt_dialog $floor
awk -v h="${host%% *}" -v f="${floor%% *}" 'BEGIN { printf "ratio %.2f\n", h / f }'
