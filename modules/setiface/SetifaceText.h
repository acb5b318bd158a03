// The setup interface's texts: strings 31000 to 31099 of the language module
// (the resource module of the current context), with the English text when
// the module lacks one, and "%1" to "%9" filled in.
#pragma once

#include <win32/WinTypes.h>

#include <initializer_list>
#include <string>

std::string SetifaceText(UINT nID);
std::string SetifaceText(UINT nID, std::initializer_list<std::string> args);
// Replaces "%1" to "%9" by the arguments ("" past the last one).
std::string SetifaceFormat(const std::string& pattern, std::initializer_list<std::string> args);
