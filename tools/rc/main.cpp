// cfgp-rc: compiles a resource script into a language module file.
//   cfgp-rc SCRIPT.rc -o Lang.dll [-I dir]...
// Warnings and errors go to standard error as "file:line: message". The output
// is written to a temporary file and renamed, so a failed run never leaves a
// half-written module behind.
#include <rc/RcParser.h>

#include <win32/ResourceModule.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: cfgp-rc SCRIPT.rc -o OUTPUT [-I dir]...\n");
    return 2;
}

bool WriteFileAtomically(const std::string& path, const std::vector<BYTE>& bytes) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string script;
    std::string output;
    std::vector<std::string> includeDirs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (arg == "-I" && i + 1 < argc) {
            includeDirs.push_back(argv[++i]);
        } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
            includeDirs.push_back(arg.substr(2));
        } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
            script = arg;
        } else {
            return Usage();
        }
    }
    if (script.empty() || output.empty())
        return Usage();

    rc::CRcParser parser(includeDirs);
    res::ModuleData data;
    bool ok = parser.ParseFile(script, data);
    for (const rc::Diagnostic& w : parser.Warnings())
        std::fprintf(stderr, "%s (warning)\n", w.Text().c_str());
    if (!ok) {
        std::fprintf(stderr, "%s\n", parser.Error().Text().c_str());
        return 1;
    }
    if (!WriteFileAtomically(output, res::WriteModule(data))) {
        std::fprintf(stderr, "%s: cannot write the module file\n", output.c_str());
        return 1;
    }
    return 0;
}
