/*
 * Reads script text into checked command lines. ParseScript splits the text into lines, and
 * ParseScriptLine has TokenizeScriptLine cut one into words, looks up the command and then checks
 * the arguments. Wrong lines add to one error text, and a single wrong line empties the result, so
 * a caller never gets part of a script.
 */
#include "Script.h"

#include "ScriptCommands.h"

#include <fstream>
#include <sstream>

namespace {

bool IsBlank(char c) {
    // The carriage return counts as a blank, so lines ending in CR LF parse like those ending in
    // LF.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

// For the line key 5 "a\"b" # note the result is key, 5 and the quoted text a"b. On failure out
// still holds the words before the mistake.
bool TokenizeScriptLine(const std::string& line, std::vector<CScriptArg>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#')
            break;
        CScriptArg arg;
        if (line[i] == '"') {
            arg.bQuoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // The size test comes first, so a backslash at the end of the line is reported
                    // and nothing is read past it.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "unknown escape in quoted text (only \\\" and \\\\ are escapes)";
                        return false;
                    }
                    arg.text += line[i++];
                } else {
                    arg.text += c;
                }
            }
            if (!closed) {
                error = "quoted text is not closed";
                return false;
            }
            // Without this check "a"b would silently become two arguments.
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                error = "a blank must follow quoted text";
                return false;
            }
        } else {
            // A # ends a bare word too: wait#x yields only wait. Inside quotes it is ordinary
            // text.
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote inside a word: put a blank before quoted text";
                    return false;
                }
                arg.text += line[i++];
            }
        }
        out.push_back(std::move(arg));
    }
    return true;
}

namespace {

// One line of a script; false with the reason when it is not a command the
// table knows with arguments that fit it.
bool ParseScriptLine(const std::string& raw, int nLine, CScriptLine& line, std::string& why) {
    std::vector<CScriptArg> words;
    if (!TokenizeScriptLine(raw, words, why))
        return false;
    line.nLine = nLine;
    // A blank or comment line succeeds with an empty command, which ParseScript uses to leave it
    // out while still counting it.
    if (words.empty())
        return true;
    if (words[0].bQuoted) {
        why = "a line must begin with a command";
        return false;
    }
    line.command = words[0].text;
    line.args.assign(words.begin() + 1, words.end());
    // Must be set before CheckScriptLine, which receives the line with its command entry and
    // arguments in place.
    line.pCommand = FindScriptCommand(line.command);
    if (line.pCommand == nullptr) {
        why = "unknown command \"" + line.command + "\"";
        return false;
    }
    return CheckScriptLine(line, why);
}

} // namespace

bool ParseScript(const std::string& text, std::vector<CScriptLine>& out, std::string& error) {
    out.clear();
    error.clear();
    std::istringstream in(text);
    std::string raw;
    int nLine = 0;
    // Every line is checked, so that one run shows every mistake.
    while (std::getline(in, raw)) {
        ++nLine;
        CScriptLine line;
        std::string why;
        if (!ParseScriptLine(raw, nLine, line, why))
            error += (error.empty() ? "" : "\n") + ("line " + std::to_string(nLine) + ": " + why);
        else if (!line.command.empty())
            out.push_back(std::move(line));
    }
    if (!error.empty())
        out.clear();
    return error.empty();
}

bool ParseScriptFile(const std::string& path, std::vector<CScriptLine>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which parses successfully to no commands.
    text << in.rdbuf();
    return ParseScript(text.str(), out, error);
}
