// The keyboard focus in scripts:
//   expect focus ID     the control with the keyboard focus is ID (0: none)
// It waits for its condition like every other step.
#pragma once

#include "ScriptCommands.h"

CAutoResult ExpectFocus(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
