#!/usr/bin/env bash
# Instruction counts of the phases a benchmark marks (bench/CallgrindPhase.h),
# under callgrind:
#   bench/callgrind_phases.sh build/bin/bench_dialog_open [benchmark options...]
# prints one line per phase: its name, how often it ran, and the median,
# lowest and highest instruction count of one run. The first run of each
# phase is left out when it ran more than once: it pays for what is made once
# per process (fonts, caches, loaded libraries).
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 BENCHMARK [benchmark options...]" >&2
    exit 2
fi
program=$1
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.%p" \
    "$program" "$@" >"$out/stdout" 2>"$out/stderr"; then
    cat "$out/stderr" >&2
    exit 1
fi
# Each dump names its trigger ("desc: Trigger: Client Request: NAME") and
# holds its total ("summary: N"); dumps are numbered in the order made.
for f in $(cd "$out" && ls cg.* | sort -t. -k3,3n); do
    awk '/^desc: Trigger: Client Request: / { name = $5 }
         /^summary: / { if (name != "") print name, $2 }' "$out/$f"
done | awk '
    BEGIN { printf "%-28s %5s %14s %14s %14s\n", "phase", "runs", "median Ir", "min Ir", "max Ir" }
    { n[$1]++; v[$1, n[$1]] = $2 }
    END {
        for (name in n) {
            first = n[name] > 1 ? 2 : 1
            m = 0
            for (i = first; i <= n[name]; i++) a[++m] = v[name, i]
            for (i = 2; i <= m; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
            med = m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
            printf "%-28s %5d %14d %14d %14d\n", name, m, med, a[1], a[m]
        }
    }'
