/*
 * Turns the text of a resource script into tokens in one forward pass. Tokenize skips to the next
 * token, picks a reader by its first character, and each reader leaves m_pos just behind what it
 * took. The readers share the position, the line counters and the line-start flag, so whatever
 * steps over a newline must count it. Errors throw through Fail and end the pass, while unknown
 * escapes add a warning. A preprocessor line becomes a single token with its text unexpanded.
 */
#include "RcLexer.h"

#include "RcError.h"

#include <win32/MbcsText.h>

#include <cstdio>

namespace rc {

namespace {

// Plain ASCII ranges do not depend on the locale and accept the negative char values of UTF-8
// bytes, which isalpha does not.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || IsDigit(c);
}
// Gives -1 for anything else, including the '\0' that Peek returns at the end, so digit loops stop
// there.
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Compared after each digit, so the 64-bit value stays below 2^37 and cannot overflow before the
// check.
constexpr std::int64_t kMaxNumber = 0xFFFFFFFFll;
constexpr std::size_t kMaxStringLength = 65535;

} // namespace

// Both line counters start equal. They part when a continuation or a block comment carries a
// logical line over several physical ones.
CRcLexer::CRcLexer(const std::string& text, int fileIndex, std::string fileName, int firstLine)
    : m_text(text), m_file(fileIndex), m_fileName(std::move(fileName)), m_line(firstLine),
      m_logicalLine(firstLine) {}

// A real NUL byte looks the same as the end of the text; where that matters, compare m_pos with
// the size.
char CRcLexer::Peek(std::size_t ahead) const {
    return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
}

// Does not return, and callers rely on that. The line is passed in so that an error can point to
// where a construct began.
void CRcLexer::Fail(const std::string& message, int line) const {
    throw CRcError({m_fileName, line, message});
}

// Stamps the current lines, so readers of longer tokens call it before they move on.
Token CRcLexer::Make(TokenKind kind, std::string text) const {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.file = m_file;
    t.line = m_line;
    t.logicalLine = m_logicalLine;
    return t;
}

// Skips a /* */ comment that starts at the current position, counting its lines.
void CRcLexer::SkipBlockComment() {
    int start = m_line;
    m_pos += 2;
    while (m_pos < m_text.size() && !(m_text[m_pos] == '*' && Peek(1) == '/')) {
        if (m_text[m_pos] == '\n')
            ++m_line;
        ++m_pos;
    }
    if (m_pos >= m_text.size())
        Fail("unterminated comment", start);
    m_pos += 2;
}

// Skips blanks, newlines, comments and line continuations. Returns false at the
// end of the text.
bool CRcLexer::SkipSpaceAndComments() {
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++m_pos;
        } else if (c == '\n') {
            ++m_pos;
            ++m_line;
            m_logicalLine = m_line;
            m_atLineStart = true;
        } else if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
            m_pos += Peek(1) == '\n' ? 2 : 3;
            ++m_line;
        } else if (c == '/' && Peek(1) == '/') {
            // Stops before the newline, so that the branch above counts it.
            while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
        } else if (c == '/' && Peek(1) == '*') {
            SkipBlockComment();
        } else {
            return true;
        }
    }
    return false;
}

void CRcLexer::Tokenize(std::vector<Token>& out, std::vector<Diagnostic>& warnings) {
    m_warnings = &warnings;
    // Skips a UTF-8 byte order mark; compare copes with a text shorter than three bytes.
    if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_pos = 3;
    while (SkipSpaceAndComments()) {
        char c = m_text[m_pos];
        // A '#' later in a line falls through to ReadPunct, which refuses it.
        if (c == '#' && m_atLineStart) {
            out.push_back(ReadDirective());
        } else if (c == '"' || (c == 'L' && Peek(1) == '"')) {
            // Tested before identifiers, or the L of L"text" would become a name.
            out.push_back(ReadString());
        } else if (IsDigit(c)) {
            out.push_back(ReadNumber());
        } else if (IsIdentStart(c)) {
            std::size_t start = m_pos;
            while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos]))
                ++m_pos;
            out.push_back(Make(TokenKind::Identifier, m_text.substr(start, m_pos - start)));
        } else {
            out.push_back(ReadPunct());
        }
        m_atLineStart = false;
    }
}

// A preprocessor line: everything after '#' up to the end of the logical line,
// with comments replaced by a blank. Strings are copied as they stand.
Token CRcLexer::ReadDirective() {
    Token t = Make(TokenKind::Directive, "");
    ++m_pos;
    std::string body;
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\n')
            break;
        if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
            m_pos += Peek(1) == '\n' ? 2 : 3;
            ++m_line;
            // The blank keeps words on both sides of the continuation apart.
            body += ' ';
        } else if (c == '/' && Peek(1) == '/') {
            while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
        } else if (c == '/' && Peek(1) == '*') {
            SkipBlockComment();
            body += ' ';
        } else if (c == '"') {
            body += c;
            ++m_pos;
            // Strings are copied in their own loop, so that "a//b" is not cut as a comment.
            while (m_pos < m_text.size() && m_text[m_pos] != '"' && m_text[m_pos] != '\n') {
                // Copies the backslash together with the next character, so that \" does not end
                // the string.
                if (m_text[m_pos] == '\\' && Peek(1) != '\n' && m_pos + 1 < m_text.size())
                    body += m_text[m_pos++];
                body += m_text[m_pos++];
            }
            if (Peek() != '"')
                Fail("unterminated string", m_line);
            body += '"';
            ++m_pos;
        } else {
            body += c;
            ++m_pos;
        }
    }
    t.text = std::move(body);
    return t;
}

// Fills text with the decoded string and raw with the source between the quotes. An L prefix is
// accepted but recorded in neither.
Token CRcLexer::ReadString() {
    Token t = Make(TokenKind::String, "");
    if (m_text[m_pos] == 'L')
        ++m_pos;
    ++m_pos; // opening quote
    std::string cooked;
    std::size_t rawStart = m_pos;
    for (;;) {
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
            Fail("unterminated string", t.line);
        char c = m_text[m_pos];
        if (c == '"') {
            if (Peek(1) == '"') { // "" stands for one quote
                cooked += '"';
                m_pos += 2;
                continue;
            }
            break;
        }
        if (c == '\\') {
            char e = Peek(1);
            m_pos += 2;
            switch (e) {
            case 'n':
                cooked += '\n';
                break;
            case 't':
                cooked += '\t';
                break;
            case 'r':
                cooked += '\r';
                break;
            case '\\':
                cooked += '\\';
                break;
            case '"':
                cooked += '"';
                break;
            case '\'':
                cooked += '\'';
                break;
            case 'x':
            case 'X': {
                int value = 0;
                int digits = 0;
                // Takes at most two digits: \x41B gives "A" followed by a plain "B".
                while (digits < 2 && HexValue(Peek()) >= 0) {
                    value = value * 16 + HexValue(Peek());
                    ++m_pos;
                    ++digits;
                }
                if (digits == 0 || value == 0)
                    Fail("malformed \\x escape in string", t.line);
                cooked += static_cast<char>(value);
                break;
            }
            case '\n':
            case '\0':
                // Throws, so control does not run on into the default case.
                Fail("unterminated string", t.line);
            default:
                m_warnings->push_back({m_fileName, m_line,
                                       std::string("unknown escape \\") + e + " kept as written"});
                cooked += '\\';
                cooked += e;
            }
            continue;
        }
        if (c == '\0')
            Fail("NUL byte in string", m_line);
        cooked += c;
        ++m_pos;
        if (cooked.size() > kMaxStringLength)
            Fail("string longer than 65535 bytes", t.line);
    }
    t.raw = m_text.substr(rawStart, m_pos - rawStart);
    ++m_pos; // closing quote
    // Checked on the finished string because escapes can build a character byte by byte: \xC3\xBC
    // is valid together, \xC3 alone is not.
    if (!mbcs::IsValid(cooked))
        Fail("string is not valid UTF-8", t.line);
    t.text = std::move(cooked);
    return t;
}

Token CRcLexer::ReadNumber() {
    Token t = Make(TokenKind::Number, "");
    std::size_t start = m_pos;
    std::int64_t value = 0;
    bool hex = m_text[m_pos] == '0' && (Peek(1) == 'x' || Peek(1) == 'X');
    if (hex) {
        m_pos += 2;
        if (HexValue(Peek()) < 0)
            Fail("malformed number", t.line);
        while (HexValue(Peek()) >= 0) {
            value = value * 16 + HexValue(Peek());
            if (value > kMaxNumber)
                Fail("number too large (more than 32 bits)", t.line);
            ++m_pos;
        }
    } else {
        // A leading zero does not mean octal: 010 is ten.
        while (IsDigit(Peek())) {
            value = value * 10 + (Peek() - '0');
            if (value > kMaxNumber)
                Fail("number too large (more than 32 bits)", t.line);
            ++m_pos;
        }
    }
    while (Peek() == 'L' || Peek() == 'l' || Peek() == 'U' || Peek() == 'u')
        ++m_pos;
    // Refuses "12ab" outright, where stopping at the digits would yield a number and a name. The
    // message quotes up to the first wrong character, "12a".
    if (IsIdentChar(Peek()))
        Fail("malformed number '" + m_text.substr(start, m_pos - start + 1) + "'", t.line);
    // The text keeps the spelling with its suffix: 0x10L has the value 16 and the text "0x10L".
    t.text = m_text.substr(start, m_pos - start);
    t.value = value;
    return t;
}

Token CRcLexer::ReadPunct() {
    // Pairs are tried first, so "<=" stays one token. A single "=" is in neither list and is an
    // error.
    static const char* const kTwo[] = {"&&", "||", "==", "!=", "<=", ">="};
    for (const char* two : kTwo) {
        if (Peek() == two[0] && Peek(1) == two[1]) {
            m_pos += 2;
            return Make(TokenKind::Punct, two);
        }
    }
    char c = m_text[m_pos];
    static const std::string kOne = ",|(){}+-~&!<>*/%";
    if (kOne.find(c) == std::string::npos || c == '\0') {
        char buf[64];
        // The cast keeps a byte such as 0xC3 from being printed sign-extended.
        std::snprintf(buf, sizeof buf, "unexpected character 0x%02X",
                      unsigned(static_cast<unsigned char>(c)));
        Fail(buf, m_line);
    }
    ++m_pos;
    return Make(TokenKind::Punct, std::string(1, c));
}

} // namespace rc
