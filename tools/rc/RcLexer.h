// Splits one script or header into tokens: identifiers, numbers, strings with
// their escapes applied, punctuation, and preprocessor lines (as one Directive
// token each, comments removed). Comments vanish; line numbers are kept.
#pragma once

#include "Token.h"

#include <rc/Diagnostic.h>

#include <string>
#include <vector>

namespace rc {

class CRcLexer {
public:
    // fileIndex and fileName label the tokens and messages; firstLine numbers
    // the first line of text (a directive's body is lexed again from its line).
    CRcLexer(const std::string& text, int fileIndex, std::string fileName, int firstLine = 1);

    // Appends the tokens of the whole text to out. Throws CRcError on a
    // malformed token; adds questionable but usable input to warnings.
    void Tokenize(std::vector<Token>& out, std::vector<Diagnostic>& warnings);

private:
    char Peek(std::size_t ahead = 0) const;
    [[noreturn]] void Fail(const std::string& message, int line) const;
    bool SkipSpaceAndComments();
    void SkipBlockComment();
    Token ReadDirective();
    Token ReadString();
    Token ReadNumber();
    Token ReadPunct();
    Token Make(TokenKind kind, std::string text) const;

    const std::string& m_text;
    std::size_t m_pos = 0;
    int m_file;
    std::string m_fileName;
    int m_line;
    int m_logicalLine;
    bool m_atLineStart = true;
    std::vector<Diagnostic>* m_warnings = nullptr;
};

} // namespace rc
