// A cursor over the preprocessed tokens of a script, with the small grammar
// pieces every statement uses: keywords, punctuation, strings, numeric and
// style expressions, and the skipping of statements the compiler does not know.
#pragma once

#include "RcPreprocessor.h"
#include "Token.h"

#include <win32/WinTypes.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class CTokenStream {
public:
    CTokenStream(const std::vector<Token>& tokens, const CRcPreprocessor& pre,
                 std::vector<Diagnostic>& warnings);

    bool AtEnd() const { return m_pos >= m_tokens.size(); }
    // The token ahead; at the end an End token placed on the last line.
    const Token& Peek(std::size_t ahead = 0) const;
    const Token& Next();

    // Keywords of the script language ignore letter case.
    static bool IsKeyword(const Token& t, const char* keyword);
    bool AcceptKeyword(const char* keyword);
    bool AcceptPunct(const char* punct);
    void ExpectPunct(const char* punct, const std::string& where);
    // BEGIN or '{' opens a block, END or '}' closes it.
    bool AcceptBlockOpen();
    bool AtBlockClose() const;
    std::string ExpectString(const std::string& what);

    // A numeric expression: numbers, defined and predefined names, | & + - ~ ( ).
    std::int64_t Number(const std::string& what);
    // A style expression: terms joined by '|', each optionally preceded by NOT,
    // applied to base in order (NOT removes the bits, others add them).
    DWORD Style(DWORD base);

    // True when the token ahead belongs to the logical line of start.
    bool SameStatement(const Token& start) const;
    // Skips the rest of start's line and a BEGIN ... END block that follows it.
    void SkipStatement(const Token& start);

    [[noreturn]] void Fail(const std::string& message, const Token& at) const;
    void Warn(const std::string& message, const Token& at);
    const CRcPreprocessor& Pre() const { return m_pre; }

private:
    std::int64_t Or(int depth, bool style);
    std::int64_t And(int depth, bool style);
    std::int64_t Sum(int depth, bool style);
    std::int64_t Unary(int depth, bool style);
    std::int64_t Checked(std::int64_t value, const Token& at) const;

    const std::vector<Token>& m_tokens;
    const CRcPreprocessor& m_pre;
    std::vector<Diagnostic>& m_warnings;
    std::size_t m_pos = 0;
    Token m_end;
};

} // namespace rc
