// A test-only library, linked ahead of the base and UI libraries, that stands
// in front of their initialisation and release functions (and two profile
// readers): every call is logged, forwarded to the real function, or made to
// fail with a code, a memory exception or a foreign exception on demand.
#pragma once

#include <win32/WinTypes.h>

#include <string>

enum class EShimFault { None, Code, Memory, Foreign };

// Forgets the log and every fault.
void ShimReset();
// The calls since the last reset, "name name ..." (a failed call ends in "!").
std::string ShimLog();
// The next calls of fn ("basInitLibrary", "usiInitLibrary", "basFreeLibrary",
// "usiFreeLibrary", "basGetProfileInt") fail that way; code for EShimFault::Code.
void ShimFault(const std::string& fn, EShimFault fault, DWORD code = 0);
