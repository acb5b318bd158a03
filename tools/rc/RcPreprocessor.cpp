/*
 * Turns a script and the headers it includes into one flat list of tokens. Each text is registered
 * in m_files, lexed as a whole, and then walked token by token: directives change the conditions
 * and macros or pull in another file, and the other tokens pass through Emit, which replaces
 * macros. An include runs the same steps recursively into the same output, so its tokens land
 * where the directive stood. Macros, file names and the token count are shared by all files of a
 * run, while open conditions belong to one file.
 */
#include "RcPreprocessor.h"

#include "RcError.h"
#include "RcLexer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFileSize = 16u << 20;
// The script itself takes one place on the stack, so headers can nest 15 deep below it.
constexpr std::size_t kMaxIncludeDepth = 16;
constexpr std::size_t kMaxConditionDepth = 64;
constexpr int kMaxExpansionDepth = 64;
// Limits the calls of Emit, not the tokens kept, and so also bounds macros that expand to little
// or nothing.
constexpr std::size_t kMaxTokens = 4u << 20;
// Each pair of parentheses costs five levels, from Or down to Unary and back to Or, so 12 pairs
// fit: the innermost Or runs at 60 and its Unary at 64.
constexpr int kMaxExpressionDepth = 64;

// Takes digits in any place, so a caller that needs a real name must check the first character
// itself, as Define does.
bool IsIdentChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\f\v");
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t\r\f\v");
    return s.substr(b, e - b + 1);
}

// Splits "name rest" of a directive body.
void SplitWord(const std::string& body, std::string& word, std::string& rest) {
    // rest keeps the blanks after the word: "define A 5" gives "define" and " A 5". A body that
    // starts with some other character gives an empty word.
    std::string s = Trim(body);
    std::size_t i = 0;
    while (i < s.size() && IsIdentChar(s[i]))
        ++i;
    word = s.substr(0, i);
    rest = s.substr(i);
}

// Returns false when the file can't be opened or read in full, so the caller words the message; an
// oversized file throws at once, before memory is taken for it.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    if (static_cast<std::size_t>(size) > kMaxFileSize)
        throw CRcError({path, 0, "file larger than 16 MiB"});
    in.seekg(0);
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    return static_cast<bool>(in);
}

// Integer expression of #if, over tokens whose macros are already expanded.
class CIfEvaluator {
public:
    CIfEvaluator(const std::vector<Token>& tokens, const std::string& file)
        : m_tokens(tokens), m_file(file) {}

    std::int64_t Run() {
        std::int64_t v = Or(0);
        if (m_pos != m_tokens.size())
            Fail("unexpected '" + m_tokens[m_pos].text + "' in #if");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        int line = m_tokens.empty() ? 0 : m_tokens[std::min(m_pos, m_tokens.size() - 1)].line;
        throw CRcError({m_file, line, message});
    }
    bool Accept(const char* p) {
        if (m_pos < m_tokens.size() && m_tokens[m_pos].IsPunct(p)) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void Guard(int depth) const {
        if (depth > kMaxExpressionDepth)
            Fail("#if expression nested too deeply");
    }
    std::int64_t Or(int d) {
        Guard(d);
        std::int64_t v = And(d + 1);
        // The right side stands first in the C++ expression so that its tokens are consumed even
        // when v already decides the result. And does the same.
        while (Accept("||"))
            v = And(d + 1) != 0 || v != 0;
        return v;
    }
    std::int64_t And(int d) {
        std::int64_t v = Compare(d + 1);
        while (Accept("&&"))
            v = Compare(d + 1) != 0 && v != 0;
        return v;
    }
    std::int64_t Compare(int d) {
        std::int64_t v = Sum(d + 1);
        for (;;) {
            if (Accept("=="))
                v = v == Sum(d + 1);
            else if (Accept("!="))
                v = v != Sum(d + 1);
            else if (Accept("<="))
                v = v <= Sum(d + 1);
            else if (Accept(">="))
                v = v >= Sum(d + 1);
            else if (Accept("<"))
                v = v < Sum(d + 1);
            else if (Accept(">"))
                v = v > Sum(d + 1);
            else
                return v;
        }
    }
    std::int64_t Sum(int d) {
        std::int64_t v = Unary(d + 1);
        for (;;) {
            if (Accept("+"))
                v = Wrap(v + Unary(d + 1));
            else if (Accept("-"))
                v = Wrap(v - Unary(d + 1));
            else if (Accept("|"))
                v |= Unary(d + 1);
            else if (Accept("&"))
                v &= Unary(d + 1);
            else
                return v;
        }
    }
    // Cuts a result to 32 bits and extends the sign again, so 2147483647 + 1 gives -2147483648.
    static std::int64_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(v); }
    std::int64_t Unary(int d) {
        // Prefix operators recurse without passing through Or, so the depth has to be checked here
        // too.
        Guard(d);
        if (Accept("!"))
            return Unary(d + 1) == 0;
        if (Accept("-"))
            return Wrap(-Unary(d + 1));
        if (Accept("~"))
            return Wrap(~Unary(d + 1));
        if (Accept("(")) {
            std::int64_t v = Or(d + 1);
            if (!Accept(")"))
                Fail("missing ')' in #if");
            return v;
        }
        if (m_pos >= m_tokens.size())
            Fail("#if expression ends too early");
        const Token& t = m_tokens[m_pos++];
        if (t.kind == TokenKind::Number)
            return t.value;
        if (t.kind == TokenKind::Identifier)
            return 0; // an undefined name counts as 0, as in C
        Fail("unexpected '" + t.text + "' in #if");
    }

    const std::vector<Token>& m_tokens;
    const std::string& m_file;
    std::size_t m_pos = 0;
};

} // namespace

CRcPreprocessor::CRcPreprocessor(std::vector<std::string> includeDirs,
                                 std::vector<Diagnostic>& warnings)
    : m_includeDirs(std::move(includeDirs)), m_warnings(warnings) {}

void CRcPreprocessor::Fail(const std::string& message, const Token& t) const {
    throw CRcError({m_files.at(t.file), t.line, message});
}

std::string CRcPreprocessor::FileDir(int index) const {
    fs::path dir = fs::path(m_files.at(index)).parent_path();
    return dir.empty() ? std::string(".") : dir.string();
}

// Returns an empty string when nothing matches. An absolute name is tried only as given.
std::string CRcPreprocessor::Resolve(const std::string& name, int fromFile) const {
    std::string portable = name;
    for (char& c : portable) {
        if (c == '\\')
            c = '/';
    }
    fs::path p(portable);
    // With an error code, is_regular_file reports a failure as false instead of throwing a
    // filesystem exception, which Compile doesn't catch.
    std::error_code ec;
    if (p.is_absolute())
        return fs::is_regular_file(p, ec) ? p.string() : std::string();
    std::vector<fs::path> candidates{fs::path(FileDir(fromFile)) / p};
    for (const std::string& dir : m_includeDirs)
        candidates.push_back(fs::path(dir) / p);
    for (const fs::path& c : candidates) {
        if (fs::is_regular_file(c, ec))
            return c.string();
    }
    return {};
}

void CRcPreprocessor::RunFile(const std::string& path, std::vector<Token>& out) {
    std::string text;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || !ReadWholeFile(path, text))
        throw CRcError({path, 0, "cannot open the file"});
    m_includeStack.push_back(fs::weakly_canonical(path, ec).string());
    Process(text, path, out);
    m_includeStack.pop_back();
}

void CRcPreprocessor::RunText(const std::string& text, const std::string& fileName,
                              std::vector<Token>& out) {
    std::error_code ec;
    m_includeStack.push_back(fs::weakly_canonical(fileName, ec).string());
    Process(text, fileName, out);
    m_includeStack.pop_back();
}

void CRcPreprocessor::Process(const std::string& text, const std::string& name,
                              std::vector<Token>& out) {
    int index = static_cast<int>(m_files.size());
    m_files.push_back(name);
    std::vector<Token> tokens;
    // The whole text is lexed before a condition is looked at, so a malformed token stops the run
    // even inside a skipped block.
    CRcLexer(text, index, name).Tokenize(tokens, m_warnings);

    // Local to this call: a condition has to be closed in the file that opened it.
    std::vector<SCondition> conds;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Directive) {
            Directive(t, conds, out);
        } else if (conds.empty() || conds.back().active) {
            Emit(t, out, 0);
        }
    }
    if (!conds.empty())
        throw CRcError({name, conds.back().line, "#if without #endif"});
}

void CRcPreprocessor::Directive(const Token& t, std::vector<SCondition>& conds,
                                std::vector<Token>& out) {
    std::string word;
    std::string rest;
    SplitWord(t.text, word, rest);
    bool active = conds.empty() || conds.back().active;

    if (word == "ifdef" || word == "ifndef" || word == "if") {
        if (conds.size() >= kMaxConditionDepth)
            Fail("#if nested too deeply", t);
        bool value = false;
        if (active) {
            if (word == "if") {
                value = Evaluate(rest, t);
            } else {
                std::string macro;
                std::string tail;
                SplitWord(rest, macro, tail);
                if (macro.empty())
                    Fail("#" + word + " without a name", t);
                value = m_macros.count(macro) != 0;
                if (word == "ifndef")
                    value = !value;
            }
        }
        // A condition inside a skipped block is pushed too, with all its flags false, so that its
        // #endif finds a partner. For "#if 0" in active text this stores parentActive as true, and
        // active and taken as false.
        conds.push_back({active, active && value, active && value, false, t.line});
        return;
    }
    if (word == "elif" || word == "else") {
        if (conds.empty())
            Fail("#" + word + " without #if", t);
        SCondition& c = conds.back();
        if (c.seenElse)
            Fail("#" + word + " after #else", t);
        // Evaluates an #elif only if it could still be chosen, so the expression after a taken
        // branch isn't looked at. After "#if 0", "#elif 1" sets active and taken; a following
        // #else then finds taken set and stays off.
        bool value = word == "else" || (c.parentActive && !c.taken && Evaluate(rest, t));
        c.seenElse = word == "else";
        c.active = c.parentActive && !c.taken && value;
        c.taken = c.taken || c.active;
        return;
    }
    if (word == "endif") {
        if (conds.empty())
            Fail("#endif without #if", t);
        conds.pop_back();
        return;
    }
    // Conditionals are handled above even in skipped text to keep the nesting right; everything
    // below must have no effect there.
    if (!active)
        return;
    if (word == "include") {
        Include(Trim(rest), t, out);
    } else if (word == "define") {
        Define(rest, t);
    } else if (word == "undef") {
        std::string macro;
        std::string tail;
        SplitWord(rest, macro, tail);
        m_macros.erase(macro);
    } else if (word == "pragma" || word.empty()) {
        // #pragma code_page and friends change nothing here: scripts are UTF-8.
    } else if (word == "error") {
        Fail("#error" + rest, t);
    } else {
        m_warnings.push_back({m_files[t.file], t.line, "unknown directive #" + word + " skipped"});
    }
}

void CRcPreprocessor::Include(const std::string& body, const Token& t, std::vector<Token>& out) {
    if (body.size() < 2 || !((body.front() == '"' && body.back() == '"') ||
                             (body.front() == '<' && body.back() == '>')))
        Fail("#include needs a \"file\" or <file>", t);
    std::string name = body.substr(1, body.size() - 2);
    std::string path = Resolve(name, t.file);
    if (path.empty())
        Fail("cannot find include file '" + name + "'", t);
    std::error_code ec;
    std::string canonical = fs::weakly_canonical(path, ec).string();
    // Compares canonical paths, so a file that is still open is recognised under another spelling.
    // A file already finished may be included again.
    for (const std::string& open : m_includeStack) {
        if (open == canonical)
            Fail("include loop: '" + name + "' is already being read", t);
    }
    if (m_includeStack.size() >= kMaxIncludeDepth)
        Fail("includes nested too deeply", t);
    std::string text;
    if (!ReadWholeFile(path, text))
        Fail("cannot read include file '" + name + "'", t);
    m_includeStack.push_back(canonical);
    Process(text, path, out);
    m_includeStack.pop_back();
}

void CRcPreprocessor::Define(const std::string& body, const Token& t) {
    std::string s = Trim(body);
    std::size_t i = 0;
    while (i < s.size() && IsIdentChar(s[i]))
        ++i;
    std::string name = s.substr(0, i);
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        Fail("#define needs a name", t);
    // Only a parenthesis directly after the name marks a function-like macro; "A (1)" is a name
    // with a value in parentheses.
    if (i < s.size() && s[i] == '(')
        Fail("function-like macro '" + name + "' is not supported", t);
    std::vector<Token> value;
    std::string text = s.substr(i);
    // Values are stored as written and expanded at each use, so a macro may name one that is
    // defined later. An empty value is allowed and expands to nothing.
    CRcLexer(text, t.file, m_files[t.file], t.line).Tokenize(value, m_warnings);
    for (const Token& v : value) {
        if (v.kind == TokenKind::Directive)
            Fail("'#' in the value of '" + name + "'", t);
    }
    m_macros[name] = std::move(value);
}

bool CRcPreprocessor::Evaluate(const std::string& body, const Token& t) {
    std::vector<Token> raw;
    CRcLexer(body, t.file, m_files[t.file], t.line).Tokenize(raw, m_warnings);
    std::vector<Token> expanded;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Handled before expansion, because the name after "defined" must not be replaced by its
        // value. For "defined(A)" at i = 0, n is 2, the closing parenthesis is checked at 3, and i
        // ends on 3 so that the loop goes on at 4.
        if (raw[i].kind == TokenKind::Identifier && raw[i].text == "defined") {
            bool paren = i + 1 < raw.size() && raw[i + 1].IsPunct("(");
            std::size_t n = i + (paren ? 2 : 1);
            if (n >= raw.size() || raw[n].kind != TokenKind::Identifier ||
                (paren && (n + 1 >= raw.size() || !raw[n + 1].IsPunct(")"))))
                Fail("malformed 'defined' in #if", t);
            Token v = raw[i];
            v.kind = TokenKind::Number;
            v.value = m_macros.count(raw[n].text) ? 1 : 0;
            expanded.push_back(v);
            i = n + (paren ? 1 : 0);
        } else {
            Emit(raw[i], expanded, 0);
        }
    }
    return CIfEvaluator(expanded, m_files[t.file]).Run() != 0;
}

// Appends t, or its macro's value with nested macros expanded. A name already being expanded is
// passed through as it is: with A defined as B and B as A, the token A becomes B, then A, and
// stops there.
void CRcPreprocessor::Emit(const Token& t, std::vector<Token>& out, int depth) {
    if (++m_emitted > kMaxTokens)
        Fail("script too large after macro expansion", t);
    if (t.kind == TokenKind::Identifier) {
        auto it = m_macros.find(t.text);
        if (it != m_macros.end() && !m_expanding.count(t.text)) {
            if (depth >= kMaxExpansionDepth)
                Fail("macros nested too deeply", t);
            m_expanding.insert(t.text);
            // Copy: a macro cannot be redefined while it expands, but the map may grow.
            std::vector<Token> body = it->second;
            for (Token b : body) {
                // Gives the value the position of its use. Otherwise a 101 defined in a header
                // would differ in file and line from the DIALOG after it, and CScriptParser::Run
                // wouldn't see them as one statement.
                b.file = t.file;
                b.line = t.line;
                b.logicalLine = t.logicalLine;
                Emit(b, out, depth + 1);
            }
            m_expanding.erase(t.text);
            return;
        }
    }
    out.push_back(t);
}

} // namespace rc
