/*
 * Walks a token vector with a single position and evaluates the numeric and style expressions
 * found there. Expressions are parsed by recursive descent, from Or through And and Sum to Unary,
 * so each level binds tighter than the one before, and Unary returns to Or for parentheses. The
 * Accept methods consume a token only when it matches; the Expect methods throw instead of
 * returning false. Errors leave through Fail as exceptions, while warnings are collected and
 * parsing goes on.
 */
#include "TokenStream.h"

#include "RcError.h"
#include "StyleNames.h"

#include <strings.h>

namespace rc {

namespace {

// Each grammar level adds one to the depth, so a pair of parentheses costs four and a sign one.
// The first Unary runs at depth 3, so 15 nested parentheses reach 63 and pass, while a 16th
// reaches 67 and fails.
constexpr int kMaxExpressionDepth = 64;
// The range joins signed and unsigned 32-bit numbers, so both -1 and 0xFFFFFFFF are accepted.
constexpr std::int64_t kMinValue = -0x80000000ll;
constexpr std::int64_t kMaxValue = 0xFFFFFFFFll;

std::string Describe(const Token& t) {
    switch (t.kind) {
    case TokenKind::End:
        return "the end of the file";
    case TokenKind::String:
        return "a string";
    default:
        return "'" + t.text + "'";
    }
}

} // namespace

// Only references are kept, so the tokens, the preprocessor and the warning list must outlive the
// stream, and the token vector must not change meanwhile.
CTokenStream::CTokenStream(const std::vector<Token>& tokens, const CRcPreprocessor& pre,
                           std::vector<Diagnostic>& warnings)
    : m_tokens(tokens), m_pre(pre), m_warnings(warnings) {
    // The End token borrows the place of the last real token, so that a message about a premature
    // end points into the script.
    m_end.kind = TokenKind::End;
    if (!tokens.empty()) {
        m_end.file = tokens.back().file;
        m_end.line = tokens.back().line;
        m_end.logicalLine = -1;
    }
}

const Token& CTokenStream::Peek(std::size_t ahead) const {
    return m_pos + ahead < m_tokens.size() ? m_tokens[m_pos + ahead] : m_end;
}

// The reference stays valid after the position moves, which lets callers keep an operator or start
// token for messages. At the end it returns the End token again without advancing.
const Token& CTokenStream::Next() {
    const Token& t = Peek();
    if (m_pos < m_tokens.size())
        ++m_pos;
    return t;
}

bool CTokenStream::IsKeyword(const Token& t, const char* keyword) {
    return t.kind == TokenKind::Identifier && strcasecmp(t.text.c_str(), keyword) == 0;
}

bool CTokenStream::AcceptKeyword(const char* keyword) {
    if (!IsKeyword(Peek(), keyword))
        return false;
    Next();
    return true;
}

bool CTokenStream::AcceptPunct(const char* punct) {
    if (!Peek().IsPunct(punct))
        return false;
    Next();
    return true;
}

void CTokenStream::ExpectPunct(const char* punct, const std::string& where) {
    if (!AcceptPunct(punct))
        Fail(std::string("expected '") + punct + "' " + where + ", found " + Describe(Peek()),
             Peek());
}

bool CTokenStream::AcceptBlockOpen() {
    return AcceptKeyword("BEGIN") || AcceptPunct("{");
}

// Only looks; the caller has to consume the closing token, as SkipStatement does.
bool CTokenStream::AtBlockClose() const {
    return IsKeyword(Peek(), "END") || Peek().IsPunct("}");
}

std::string CTokenStream::ExpectString(const std::string& what) {
    if (Peek().kind != TokenKind::String)
        Fail("expected " + what + " in double quotes, found " + Describe(Peek()), Peek());
    return Next().text;
}

// The token passed in is the operator that produced the value, so the message points at it.
std::int64_t CTokenStream::Checked(std::int64_t value, const Token& at) const {
    if (value < kMinValue || value > kMaxValue)
        Fail("number out of the 32-bit range", at);
    return value;
}

// A missing expression is caught here because Unary could not say what was expected.
std::int64_t CTokenStream::Number(const std::string& what) {
    if (AtEnd() || Peek().kind == TokenKind::String || Peek().IsPunct(","))
        Fail("expected " + what + ", found " + Describe(Peek()), Peek());
    return Or(0, false);
}

// With base 0x3, the text "NOT 0x1 | 0x4" first clears a bit, giving 0x2, then adds one, giving
// 0x6.
DWORD CTokenStream::Style(DWORD base) {
    DWORD style = base;
    do {
        bool remove = AcceptKeyword("NOT");
        if (AtEnd() || Peek().kind == TokenKind::String || Peek().IsPunct(","))
            Fail("expected a style, found " + Describe(Peek()), Peek());
        // Calling And instead of Or leaves the next '|' to this loop, so NOT applies to one term
        // only.
        DWORD bits = static_cast<DWORD>(And(1, true));
        style = remove ? style & ~bits : style | bits;
    } while (AcceptPunct("|"));
    return style;
}

std::int64_t CTokenStream::Or(int depth, bool style) {
    std::int64_t v = And(depth + 1, style);
    while (Peek().IsPunct("|")) {
        const Token& op = Next();
        // The casts turn negative operands into their 32-bit pattern, so -1 | 0 gives 0xFFFFFFFF
        // and not -1.
        v = Checked(static_cast<DWORD>(v) | static_cast<DWORD>(And(depth + 1, style)), op);
    }
    return v;
}

// Binds tighter than '|' but looser than '+', as in C: 1 | 6 & 3 is 1 | 2, which is 3.
std::int64_t CTokenStream::And(int depth, bool style) {
    std::int64_t v = Sum(depth + 1, style);
    while (Peek().IsPunct("&")) {
        const Token& op = Next();
        v = Checked(static_cast<DWORD>(v) & static_cast<DWORD>(Sum(depth + 1, style)), op);
    }
    return v;
}

std::int64_t CTokenStream::Sum(int depth, bool style) {
    std::int64_t v = Unary(depth + 1, style);
    for (;;) {
        if (Peek().IsPunct("+")) {
            const Token& op = Next();
            v = Checked(v + Unary(depth + 1, style), op);
        } else if (Peek().IsPunct("-")) {
            const Token& op = Next();
            v = Checked(v - Unary(depth + 1, style), op);
        } else {
            return v;
        }
    }
}

std::int64_t CTokenStream::Unary(int depth, bool style) {
    const Token& t = Next();
    if (depth > kMaxExpressionDepth)
        Fail("expression nested too deeply", t);
    if (t.IsPunct("-"))
        return Checked(-Unary(depth + 1, style), t);
    if (t.IsPunct("+"))
        return Unary(depth + 1, style);
    // Inverting as a DWORD keeps the result within 32 bits and non-negative: ~1 is 0xFFFFFFFE.
    if (t.IsPunct("~"))
        return ~static_cast<DWORD>(Unary(depth + 1, style));
    if (t.IsPunct("(")) {
        std::int64_t v = Or(depth + 1, style);
        ExpectPunct(")", "to close the expression");
        return v;
    }
    if (t.kind == TokenKind::Number)
        return t.value;
    if (t.kind == TokenKind::Identifier) {
        std::int64_t value = 0;
        if (LookupPredefinedName(t.text, value))
            return value;
        Fail(style ? "unknown style name '" + t.text + "'" : "unknown identifier '" + t.text + "'",
             t);
    }
    Fail("expected a number, found " + Describe(t), t);
}

// The file is compared too, because an included file can have a line with the same number.
bool CTokenStream::SameStatement(const Token& start) const {
    const Token& t = Peek();
    return t.kind != TokenKind::End && t.file == start.file && t.logicalLine == start.logicalLine;
}

void CTokenStream::SkipStatement(const Token& start) {
    bool block = IsKeyword(start, "BEGIN") || start.IsPunct("{");
    if (block) {
        // Here start must still be the token ahead, since this call consumes it as the block's
        // opening.
        Next();
    } else {
        while (SameStatement(start))
            Next();
        if (!AcceptBlockOpen())
            return;
    }
    // The opening token is already consumed, so counting starts at one; nested blocks raise the
    // count, and the loop ends after the matching close.
    int depth = 1;
    while (depth > 0) {
        // Reported at start, because the end of the file would not show which block was left open.
        if (AtEnd())
            Fail("missing END of the block skipped here", start);
        if (AcceptBlockOpen())
            ++depth;
        else if (AtBlockClose())
            Next(), --depth;
        else
            Next();
    }
}

void CTokenStream::Fail(const std::string& message, const Token& at) const {
    throw CRcError({m_pre.FileName(at.file), at.line, message});
}

void CTokenStream::Warn(const std::string& message, const Token& at) {
    m_warnings.push_back({m_pre.FileName(at.file), at.line, message});
}

} // namespace rc
