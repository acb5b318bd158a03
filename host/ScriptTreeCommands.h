// Script steps for trees. Items are named by the path of their texts joined
// with "/" ("Home folder/Documents", "Printers/office"). Each step first
// waits until the tree has the item, since an opened folder shows its
// entries a moment later.
//  - Trees with check boxes whose folders fill when they are opened, such as
//    the scan-area browser: open an item, check or clear items, check whether
//    an item is checked.
//  - Trees of headings, such as the alerts page's: select an item, check a
//    heading's children and an item's look (bold, expanded, selected):
//      select ID "path"
//      expect ID children "path" "text"...
//      expect ID state "path" bold|normal|expanded|collapsed|selected|unselected...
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

// Extra check of "select": list items by number, or one quoted tree path.
bool CheckSelect(const CScriptLine& line, std::string& error);
// Runs "select ID "path"".
CAutoResult RunSelectTreeItem(CScriptContext& ctx, const CScriptLine& line);

bool CheckExpectTreeState(const std::vector<CScriptArg>& args, std::string& error);
CAutoResult ExpectTreeState(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
