// What the command groups of tarvo-settings share: exit statuses and messages.
#pragma once

#include <win32/WinTypes.h>

#include <cstdio>
#include <string>
#include <vector>

enum EExitStatus {
    kExitOk = 0,
    kExitFailed = 1, // with a one-line message on standard error
    kExitUsage = 2,  // with a one-line message on standard error
    kExitAbsent = 3, // the key or value does not exist
};

// Declarations of every group's function, from Groups.def.
#define TARVO_GROUP(word, function, usage) int function(const std::vector<std::string>& args);
#include "Groups.def"
#undef TARVO_GROUP

// Prints "tarvo-settings: problem" (one line, pointing to --help) and returns
// kExitUsage.
int UsageError(const std::string& problem);
// The usage error of a group's command with the wrong words (or of a group
// given no or an unknown command): the command's own usage lines, or the
// group's commands, in one line.
int CommandUsageError(const std::string& group, const std::string& command);
// Prints "tarvo-settings: what: <text of code> (code N)" and returns kExitFailed.
int Failure(const std::string& what, DWORD code);
// Prints "tarvo-settings: what" and returns kExitAbsent.
int Absent(const std::string& what);
// Checks that the program folder exists; kExitOk or the failure.
int NeedProgramFolder();
// Lists the sections, keys, per-user values and report properties the
// product knows, with their meaning (KeyList.cpp).
void PrintKnownKeys(FILE* to);
// Says which store each group uses, with its path (StoreList.cpp).
void PrintStores(FILE* to);
// The value of an argument: the argument itself, or for "-" all of standard
// input without its last line end. kExitOk, or kExitFailed after a one-line
// message when standard input cannot be read (ValueInput.cpp).
int ReadValueArgument(const std::string& arg, std::string& value);
