// Script steps for editing a list item's label in place and for file-name
// completion, as a person does it: "label ID begin N" selects item N and
// presses F2, "label ID "text"" types into the open editor, "label ID enter"
// and "label ID escape" press those keys there (an open completion popup
// takes them first, as it does for a person); "complete ID "proposal""
// takes a proposal of the popup. The checks read the open editor and the
// proposals shown for what was typed.
#pragma once

#include "ScriptCommands.h"

bool CheckLabel(const CScriptLine& line, std::string& error);
CAutoResult RunLabel(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunComplete(CScriptContext& ctx, const CScriptLine& line);

// expect ID label "text" / expect ID label none
bool CheckExpectLabel(const std::vector<CScriptArg>& args, std::string& error);
CAutoResult ExpectLabel(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
// expect ID completions "proposal"...: exactly these, in order (none: the
// popup is closed), once the folder of the typed text has been read.
CAutoResult ExpectCompletions(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
