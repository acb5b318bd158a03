// The preprocessor of resource scripts: #include of headers, object-like
// #define and #undef, #ifdef, #ifndef, #if, #elif, #else, #endif, and #pragma
// (ignored). Gives the parser one stream of tokens with the macros expanded.
// Function-like macros are refused; scripts only need named numbers.
#pragma once

#include "Token.h"

#include <rc/Diagnostic.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc {

class CRcPreprocessor {
public:
    CRcPreprocessor(std::vector<std::string> includeDirs, std::vector<Diagnostic>& warnings);

    // Preprocesses a script file, or a script given as text under a file name
    // (relative includes are looked for beside that name). Throws CRcError.
    void RunFile(const std::string& path, std::vector<Token>& out);
    void RunText(const std::string& text, const std::string& fileName, std::vector<Token>& out);

    // Name of the file a token came from, and the folder it lies in.
    const std::string& FileName(int index) const { return m_files.at(index); }
    std::string FileDir(int index) const;
    // Finds a file named in a script: beside the script, then in the include folders.
    std::string Resolve(const std::string& name, int fromFile) const;

private:
    struct SCondition {
        bool parentActive;
        bool active;
        bool taken;
        bool seenElse;
        int line;
    };

    void Process(const std::string& text, const std::string& name, std::vector<Token>& out);
    void Directive(const Token& t, std::vector<SCondition>& conds, std::vector<Token>& out);
    void Include(const std::string& body, const Token& t, std::vector<Token>& out);
    void Define(const std::string& body, const Token& t);
    bool Evaluate(const std::string& body, const Token& t);
    void Emit(const Token& t, std::vector<Token>& out, int depth);
    [[noreturn]] void Fail(const std::string& message, const Token& t) const;

    std::vector<std::string> m_includeDirs;
    std::vector<Diagnostic>& m_warnings;
    std::vector<std::string> m_files;
    std::vector<std::string> m_includeStack; // canonical paths of the files being read
    std::map<std::string, std::vector<Token>> m_macros;
    std::set<std::string> m_expanding;
    std::size_t m_emitted = 0;
};

} // namespace rc
