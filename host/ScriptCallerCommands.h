// Script checks of what reaches the dialog's caller:
//   expect received MESSAGE  the host's window (the dialog's hWndParent) has
//                            received message MESSAGE; each check takes one
//                            message, so two clicks need two checks
//   expect opened "address"  a link of the dialog opened that address (a
//                            script keeps the links from starting a browser);
//                            also one per check
#pragma once

#include "ScriptCommands.h"

CAutoResult ExpectReceived(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
CAutoResult ExpectOpened(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
