// The arguments of a script line: numbers and the patterns commands declare.
//
// Argument patterns, checked while parsing: blank-separated items,
//   N  a number (decimal, optionally negative, or 0x-hex)
//   Q  a "quoted text"
//   T  a text, quoted or a bare word
//   W  a bare word
// an item ending in ? may be left out, one ending in * takes every remaining
// argument (none included).
#pragma once

#include "Script.h"

#include <string>
#include <vector>

// A number of the form N: the whole text, at most 32 bits besides the sign.
bool ParseScriptNumber(const std::string& text, long long& value);
// The number of an argument already checked against N.
int ScriptInt(const CScriptArg& arg);
// Matches args against a pattern (see above).
bool MatchScriptPattern(const char* pszPattern, const std::vector<CScriptArg>& args,
                        std::string& error);
