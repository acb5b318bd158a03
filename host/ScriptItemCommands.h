// Script steps for the items of lists that mark an item by its image (the
// language page):
//   clickitem ID N [double]        clicks item N (-1: the empty space below
//                                  the items), as a user does
//   expect ID image N IMAGE        item N shows image IMAGE (-1: none)
//   expect ID cell N COLUMN "text" the text of item N in column COLUMN
// Each waits for its condition like every other step.
#pragma once

#include "ScriptCommands.h"

bool CheckClickItem(const CScriptLine& line, std::string& error);
CAutoResult RunClickItem(CScriptContext& ctx, const CScriptLine& line);
CAutoResult ExpectItemImage(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
CAutoResult ExpectItemCell(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
