// Script steps of the pages with check-box lists and trackbars:
//   check ID N                       clicks the check box of list item N
//   expect ID item N checked|unchecked
//   expect ID count N                the list holds N items
//   expect ID selected N...          exactly these items are selected
//   expect ID position N             the trackbar's thumb is at N
// Each waits for its condition like every other step.
#pragma once

#include "ScriptCommands.h"

CAutoResult RunCheckListItem(CScriptContext& ctx, const CScriptLine& line);

bool CheckExpectItemState(const std::vector<CScriptArg>& args, std::string& error);
CAutoResult ExpectItemState(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
CAutoResult ExpectItemCount(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
CAutoResult ExpectSelectedItems(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
CAutoResult ExpectTrackbarPosition(CScriptContext& ctx, int nID,
                                   const std::vector<CScriptArg>& args);
