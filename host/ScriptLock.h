// Script steps that hold the settings' access lock as another process of the
// product would, to show what the pages do when it is busy:
//   lock      takes the lock (waits for it like every other step)
//   unlock    gives it back
// A script that ends, or fails, while it holds the lock gives it back once
// its windows have closed, so that an OK pressed last still meets the lock.
#pragma once

#include "ScriptCommands.h"

CAutoResult RunLock(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunUnlock(CScriptContext& ctx, const CScriptLine& line);
// Gives the lock back if the script holds it.
void ReleaseScriptLock(CScriptContext& ctx);
