// The storage modules the base library keeps loaded while it is initialised.
//
// Loading the storage library (and SQLite with it) is the dearest step of
// opening the report settings, and each configuration call loads and frees it
// once. While the base library is initialised it therefore keeps one
// reference of its own to every storage module basLoadStorage has loaded:
// basFreeStorage then only gives the caller's reference back, and the next
// basLoadStorage finds the module in place. The last basFreeLibrary gives the
// library's references back, and the module is unloaded when no caller holds
// one either.
#pragma once

#include <win32/WinTypes.h>

namespace kivbase {

// Called by basInitLibrary when the count leaves 0, and by basFreeLibrary
// when it comes back to 0.
void BeginHoldingStorage();
void EndHoldingStorage();
// Keeps a reference of the library's own to the module loaded from path,
// while the library is initialised and when it has none yet.
void HoldStorage(HMODULE module, const char* path);

} // namespace kivbase
