// The script commands that act as a user does: wait for a dialog, choose a
// page, click, type, press keys, select, slide, choose menu commands, answer
// file dialogs and message boxes, press OK or Cancel, take a picture. Each
// waits for what it acts on like every other step.
#pragma once

#include "ScriptCommands.h"

// Extra checks while parsing: key names and modifiers, file arguments.
bool CheckKey(const CScriptLine& line, std::string& error);
bool CheckFile(const CScriptLine& line, std::string& error);

CAutoResult RunWait(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunPage(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunClick(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunType(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunKey(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunSelect(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunSlide(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunMenu(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunFile(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunMessage(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunOk(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunCancel(CScriptContext& ctx, const CScriptLine& line);
CAutoResult RunScreenshot(CScriptContext& ctx, const CScriptLine& line);
