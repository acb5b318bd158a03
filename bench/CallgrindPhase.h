// Instruction counts of single phases of a benchmark under callgrind. Run the
// benchmark with bench/callgrind_phases.sh: collection starts off,
// CallgrindPhaseBegin switches it on and CallgrindPhaseEnd switches it off and
// dumps what was counted under the phase's name, so that each dump holds the
// phase alone (not the loop, the harness or the other phases). Begin and end
// pair on one thread. Outside valgrind, and in a build without valgrind's
// header, both cost nothing.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CFGP_BENCH_CALLGRIND 1
#endif

inline void CallgrindPhaseBegin() {
#ifdef CFGP_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

// name: letters, digits and "_" only, so that the script can read it back.
inline void CallgrindPhaseEnd([[maybe_unused]] const char* name) {
#ifdef CFGP_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
#endif
}
