// Script steps for trees with check boxes whose folders fill when they are
// opened, such as the scan-area browser: open an item, check or clear items,
// and check what an item holds and whether it is checked. Items are named by
// the path of their texts joined with "/" ("Home folder/Documents"). Each
// step first waits until the tree has the item, since an opened folder shows
// its entries a moment later.
#pragma once

#include "ScriptCommands.h"

CAutoResult RunExpandTreeItem(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunPickTreeItems(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunUnpickTreeItems(CScriptContext& ctx, const CScriptLine& line);

// expect ID picked "path" / unpicked "path" / children "path" "text"...
CAutoResult ExpectTreeItemPicked(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
CAutoResult ExpectTreeItemUnpicked(CScriptContext& ctx, int nID,
                                   const std::vector<CScriptArg>& args);
CAutoResult ExpectTreeItemChildren(CScriptContext& ctx, int nID,
                                   const std::vector<CScriptArg>& args);
