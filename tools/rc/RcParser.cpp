/*
 * Compiles one script, from a file or from text, into a res::ModuleData. Both entry points hand
 * Compile a callback that fills the token list; the whole script is preprocessed before parsing
 * starts, and the preprocessor stays alive to supply file names and lookups. An error ends the
 * compile and leaves out empty.
 */
#include <rc/RcParser.h>

#include "RcError.h"
#include "RcPreprocessor.h"
#include "ScriptParser.h"
#include "TokenStream.h"

#include <new>

namespace rc {

CRcParser::CRcParser(std::vector<std::string> includeDirs)
    : m_includeDirs(std::move(includeDirs)) {}

template <class Run> bool CRcParser::Compile(Run run, res::ModuleData& out) {
    m_warnings.clear();
    m_error = {};
    out = res::ModuleData{};
    try {
        CRcPreprocessor pre(m_includeDirs, m_warnings);
        std::vector<Token> tokens;
        run(pre, tokens);
        CTokenStream stream(tokens, pre, m_warnings);
        CScriptParser(stream, out).Run();
        return true;
    } catch (const CRcError& e) {
        m_error = e.diagnostic;
    } catch (const std::bad_alloc&) {
        m_error = {"", 0, "out of memory"};
    }
    // Drops whatever was parsed before the error, while m_warnings keeps what was collected until
    // then.
    out = res::ModuleData{};
    return false;
}

bool CRcParser::ParseFile(const std::string& path, res::ModuleData& out) {
    return Compile(
        [&](CRcPreprocessor& pre, std::vector<Token>& tokens) { pre.RunFile(path, tokens); }, out);
}

bool CRcParser::ParseText(const std::string& text, const std::string& fileName,
                          res::ModuleData& out) {
    return Compile([&](CRcPreprocessor& pre,
                       std::vector<Token>& tokens) { pre.RunText(text, fileName, tokens); },
                   out);
}

} // namespace rc
