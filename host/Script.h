// A parsed cfgp-host script: one command a line, checked against the command
// table before anything runs.
#pragma once

#include <string>
#include <vector>

struct CScriptCommand;

struct CScriptArg {
    std::string text;
    bool bQuoted = false;
};

struct CScriptLine {
    int nLine = 0;
    std::string command;
    std::vector<CScriptArg> args;
    const CScriptCommand* pCommand = nullptr;
};

// Splits one line into words and "quoted texts" (\" and \\ are the escapes),
// dropping a # comment. False with a reason on an unterminated quote, an
// unknown escape or text glued to a quote.
bool TokenizeScriptLine(const std::string& line, std::vector<CScriptArg>& out, std::string& error);

// Parses a whole script; every line is tokenized and its command and arguments
// checked. On failure the error holds one line "line N: ..." for each line
// that is wrong, and out is empty.
bool ParseScript(const std::string& text, std::vector<CScriptLine>& out, std::string& error);
bool ParseScriptFile(const std::string& path, std::vector<CScriptLine>& out, std::string& error);
