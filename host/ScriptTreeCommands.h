// Script steps of trees whose items have children (the alerts page's
// headings and recipients). An item is named by its path: the texts from the
// top level down, joined by "/" ("Printers/office").
//   select ID "path"                 clicks the item, as a user selects it
//   expect ID children "path" "text"...
//                                    the item's children are these, in order
//   expect ID state "path" WORD...   the item is bold / normal, expanded /
//                                    collapsed, selected / unselected
// Each waits for its condition like every other step.
#pragma once

#include "ScriptCommands.h"

// Extra check of "select": list items by number, or one quoted tree path.
bool CheckSelect(const CScriptLine& line, std::string& error);
// Runs "select ID "path"".
CAutoResult RunSelectTreeItem(CScriptContext& ctx, const CScriptLine& line);

bool CheckExpectTreeState(const std::vector<CScriptArg>& args, std::string& error);
CAutoResult ExpectTreeChildren(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
CAutoResult ExpectTreeState(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
