#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
# CFGP_BUILD_TARGETS, if set, names the targets to build (default: all).
# Jobs: CFGP_JOBS if set, else one per core, at most one per GiB of available
# memory (sanitizer compiles and links of the Qt code need close to that).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
jobs=${CFGP_JOBS:-}
if [ -z "$jobs" ]; then
    jobs=$(nproc)
    mem_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
    if [ -n "$mem_kib" ]; then
        by_mem=$((mem_kib / 1048576))
        [ "$by_mem" -ge 1 ] || by_mem=1
        [ "$by_mem" -ge "$jobs" ] || jobs=$by_mem
    fi
fi
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
targets=()
for t in ${CFGP_BUILD_TARGETS:-}; do
    targets+=(--target "$t")
done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
