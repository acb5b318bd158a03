// Save's write of one value, merged with what other processes stored since
// Load (LoadedValues.h): written as given when nothing was loaded (a Save
// without Load) or the user changed the field; else only where the store
// still holds what Load read, which the base library checks where the write
// reaches the store, under its lock.
#pragma once

#include "LoadedValues.h"

#include <win32/WinTypes.h>

#include <optional>
#include <string>

// Writes text to the profile key (its result is ignored, as every profile
// write of Save).
void CfgWriteMergedText(const SCfgKey& key, const SLoadedText* loaded, const std::string& text);

// Stores value as the per-user value name, or deletes it when there is none
// (a value already absent counts as deleted). Returns the write's code.
// bChanges says whether the write changes the store as it stands now (it
// would be written and differs from what is there), which is what can fail
// when the store cannot be written.
DWORD CfgWriteMergedNumber(LPCSTR name, const SLoadedNumber* loaded, std::optional<DWORD> value,
                           bool& bChanges);
