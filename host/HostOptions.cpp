/*
 * Turns the host's command line into a CHostOptions record and holds the usage text.
 * ParseHostOptions walks argv once from left to right, with a small lambda fetching the value of
 * an option that needs one and ParseHostNumber reading the numeric ones. The first bad argument
 * ends the walk, and options stored before it stay in the record, so the caller should use the
 * record only after a true result.
 */
#include "HostOptions.h"

#include <win32/NumberText.h>

const char* const g_pszHostUsage =
    "usage: cfgp-host [--home DIR] [--flags N] [--page ID] [--script FILE] [--no-init]\n"
    "                 [--null-params]\n"
    "\n"
    "Loads libkivCfgP.so, calls cfpInitLibrary, cfpDoConfig and cfpFreeLibrary, and prints\n"
    "\"result N\" with the result of cfpDoConfig. Messages that reach the host's own window,\n"
    "the dialog's hWndParent, are printed before it as \"message N\".\n"
    "\n"
    "  --home DIR     program folder to open (sets TARVO_HOME), an existing folder;\n"
    "                 default: the demo folder\n"
    "  --flags N      caller flags, decimal or 0x-hex; default 0x1\n"
    "  --page ID      template ID of the page to show first; default 0 (the first page)\n"
    "  --script FILE  drive the dialog with the commands of FILE (docs/cfgp-host.md)\n"
    "  --no-init      do not call cfpInitLibrary (nor cfpFreeLibrary)\n"
    "  --null-params  call cfpDoConfig with a null parameter record\n"
    "  --help         print this text\n"
    "\n"
    "Exit status: 0, 1 when a script check failed, 2 on bad usage or a script syntax error.\n";

// Blanks and both signs are switched off and hex is switched on. The value is written only when
// the whole text was a number, so a failed call leaves it as it was.
bool ParseHostNumber(const std::string& text, std::uint32_t& value) {
    numtext::SNumberRule rule;
    rule.blanks = {};
    rule.bPlus = false;
    rule.bMinus = false;
    rule.bHex = true;
    const numtext::SNumberText n = numtext::ReadNumber(text, rule);
    if (!n.IsWhole(text))
        return false;
    value = n.magnitude;
    return true;
}

bool ParseHostOptions(int argc, char** argv, CHostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advancing i here makes the loop skip the value. The next argument is taken whatever it
        // looks like: "--script --help" names a script called "--help".
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            out.bHelp = true;
        } else if (arg == "--no-init") {
            out.bNoInit = true;
        } else if (arg == "--null-params") {
            out.bNullParams = true;
        } else if (arg == "--home") {
            if (!value(v))
                return false;
            if (v.empty()) {
                error = "--home needs a folder";
                return false;
            }
            out.home = v;
        } else if (arg == "--script") {
            if (!value(v))
                return false;
            out.script = v;
        } else if (arg == "--flags" || arg == "--page") {
            if (!value(v))
                return false;
            std::uint32_t n = 0;
            // For "--page 0x10" v is "0x10", n becomes 16 and goes to nInitialPage; "--flags"
            // shares the path and differs only in the target field. A repeated option overwrites
            // the earlier value.
            if (!ParseHostNumber(v, n)) {
                error = arg + ": not a 32-bit decimal or 0x-hex number: " + v;
                return false;
            }
            (arg == "--flags" ? out.dwFlags : out.nInitialPage) = n;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    return true;
}
