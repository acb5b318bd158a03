// The "expect" command: "expect ID KEYWORD ARGS..." checks a control,
// "expect KEYWORD ARGS..." the dialog, the page, a message box or the help
// window. Each form waits for its condition and fails with what it found
// (framework/AutoExpect.h). The forms are the table in ScriptExpect.cpp, one
// line each.
#pragma once

#include "ScriptCommands.h"

// Checks the line against its form's pattern and extra check.
bool CheckExpect(const CScriptLine& line, std::string& error);
CAutoResult RunExpect(CScriptContext& ctx, const CScriptLine& line);
