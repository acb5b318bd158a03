// What the command groups of tarvo-settings share: exit statuses and messages.
#pragma once

#include <win32/WinTypes.h>

#include <cstdio>
#include <string>
#include <vector>

enum EExitStatus {
    kExitOk = 0,
    kExitFailed = 1, // with a one-line message on standard error
    kExitUsage = 2,  // with the usage text on standard error
    kExitAbsent = 3, // the key or value does not exist
};

// Declarations of every group's function, from Groups.def.
#define TARVO_GROUP(word, function, usage) int function(const std::vector<std::string>& args);
#include "Groups.def"
#undef TARVO_GROUP

// Prints the usage text and returns kExitUsage.
int UsageError(const std::string& problem);
// Prints "tarvo-settings: what: <text of code> (code N)" and returns kExitFailed.
int Failure(const std::string& what, DWORD code);
// Prints "tarvo-settings: what" and returns kExitAbsent.
int Absent(const std::string& what);
// Checks that the program folder exists; kExitOk or the failure.
int NeedProgramFolder();
// Lists the sections, keys, per-user values and report properties the
// product knows, with their meaning (KeyList.cpp).
void PrintKnownKeys(FILE* to);
