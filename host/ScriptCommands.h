// The command table of cfgp-host scripts.
//
// One entry per command: its name, the pattern its arguments must match
// (ScriptArgs.h), an optional extra check run while the script is parsed, and
// the function that runs it on the driver thread. The "expect" command has
// its own table of forms (ScriptExpect.cpp), one entry per form. To add a
// command or an expect form, write its functions in a file of your own and
// add one line to the table in ScriptCommands.cpp or ScriptExpect.cpp.
#pragma once

#include "Script.h"
#include "ScriptArgs.h"

#include <framework/AutoResult.h>
#include <win32/WinTypes.h>

#include <functional>
#include <string>
#include <vector>

class CAutomation;

// What a running command can reach.
struct CScriptContext {
    CAutomation& am;
    // How long each command waits for its condition.
    int nTimeoutMs = 10000;
    // The settings' access lock while the script holds it (ScriptLock.h).
    HANDLE hLock = nullptr;
};

struct CScriptCommand {
    const char* pszName;
    const char* pszPattern;
    const char* pszUsage;
    // Extra checks beyond the pattern (key names, keywords); may be null.
    bool (*pfnCheck)(const CScriptLine& line, std::string& error);
    CAutoResult (*pfnRun)(CScriptContext& ctx, const CScriptLine& line);
};

// One form of "expect": "expect ID KEYWORD ARGS..." when bWithID, else
// "expect KEYWORD ARGS...". args excludes the ID and the keyword.
struct CExpectForm {
    const char* pszKeyword;
    bool bWithID;
    const char* pszPattern;
    const char* pszUsage;
    bool (*pfnCheck)(const std::vector<CScriptArg>& args, std::string& error);
    CAutoResult (*pfnRun)(CScriptContext& ctx, int nID, const std::vector<CScriptArg>& args);
};

const CScriptCommand* FindScriptCommand(const std::string& name);
// Checks a line against its command's pattern and extra check.
bool CheckScriptLine(const CScriptLine& line, std::string& error);

// Helpers for command functions.
// Runs check on the UI thread until it succeeds or the context's time-out
// ends; the result of the last try.
CAutoResult PollScript(CScriptContext& ctx, const std::function<CAutoResult()>& check);
// Waits until control nID of the active dialog (or its page shown) exists.
CAutoResult WaitForControl(CScriptContext& ctx, int nID);
