// The resource compiler's front end: reads a resource script (the subset of the
// Windows resource-script language that language modules need, documented in
// docs/resource-scripts.md) into a module's data, which res::WriteModule turns
// into a module file.
//
// Messages have the form "file:line: message". The parser skips what it does not
// know (unknown statements and resource types, with a warning) and stops with an
// error where going on would give a wrong module: unknown style names and
// identifiers, duplicate IDs, malformed statements, missing files.
#pragma once

#include <rc/Diagnostic.h>

#include <win32/ResourceModule.h>

#include <string>
#include <vector>

namespace rc {

class CRcParser {
public:
    // includeDirs: folders searched, after the script's own, for #include
    // files and icon files.
    explicit CRcParser(std::vector<std::string> includeDirs = {});

    // Compiles a script file into out. False on error; Error() then says why.
    bool ParseFile(const std::string& path, res::ModuleData& out);
    // Compiles a script given as text; fileName names it in messages, and
    // relative includes and icons are looked for beside it.
    bool ParseText(const std::string& text, const std::string& fileName, res::ModuleData& out);

    const std::vector<Diagnostic>& Warnings() const { return m_warnings; }
    const Diagnostic& Error() const { return m_error; }

private:
    template <class Run> bool Compile(Run run, res::ModuleData& out);

    std::vector<std::string> m_includeDirs;
    std::vector<Diagnostic> m_warnings;
    Diagnostic m_error;
};

} // namespace rc
