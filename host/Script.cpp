#include "Script.h"

#include "ScriptCommands.h"

#include <fstream>
#include <sstream>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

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
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                error = "a blank must follow quoted text";
                return false;
            }
        } else {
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

bool ParseScript(const std::string& text, std::vector<CScriptLine>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int nLine = 0;
    while (std::getline(in, raw)) {
        ++nLine;
        std::vector<CScriptArg> words;
        std::string why;
        if (!TokenizeScriptLine(raw, words, why)) {
            error = "line " + std::to_string(nLine) + ": " + why;
            return false;
        }
        if (words.empty())
            continue;
        CScriptLine line;
        line.nLine = nLine;
        if (words[0].bQuoted) {
            error = "line " + std::to_string(nLine) + ": a line must begin with a command";
            return false;
        }
        line.command = words[0].text;
        line.args.assign(words.begin() + 1, words.end());
        line.pCommand = FindScriptCommand(line.command);
        if (line.pCommand == nullptr) {
            error = "line " + std::to_string(nLine) + ": unknown command \"" + line.command + "\"";
            return false;
        }
        if (!CheckScriptLine(line, why)) {
            error = "line " + std::to_string(nLine) + ": " + why;
            return false;
        }
        out.push_back(std::move(line));
    }
    return true;
}

bool ParseScriptFile(const std::string& path, std::vector<CScriptLine>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), out, error);
}
