/*
 * Turns argument text into numbers and checks a line's arguments against a small pattern before a
 * command uses them. The matcher walks the pattern items and the arguments side by side and
 * describes the first misfit in words. Converting a number after that check assumes that it
 * passed, so that step has no way to report an error.
 */
#include "ScriptArgs.h"

#include <win32/NumberText.h>

bool ParseScriptNumber(const std::string& text, long long& value) {
    numtext::SNumberRule rule;
    rule.blanks = {};
    rule.bPlus = false;
    rule.bHex = true;
    const numtext::SNumberText n = numtext::ReadNumber(text, rule);
    if (!n.IsWhole(text))
        return false;
    // The sign is applied after the magnitude is widened to long long. A rejected text leaves
    // value untouched.
    value =
        n.bNegative ? -static_cast<long long>(n.magnitude) : static_cast<long long>(n.magnitude);
    return true;
}

int ScriptInt(const CScriptArg& arg) {
    long long v = 0;
    ParseScriptNumber(arg.text, v);
    // Keeps the low 32 bits, so 0xFFFFFFFF comes out as -1.
    return static_cast<int>(v);
}

bool MatchScriptPattern(const char* pszPattern, const std::vector<CScriptArg>& args,
                        std::string& error) {
    std::vector<std::string> items;
    for (const char* p = pszPattern; *p;) {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        if (p > start)
            items.emplace_back(start, p);
    }
    auto fits = [&](char kind, const CScriptArg& a, std::string& why) {
        long long n = 0;
        switch (kind) {
        case 'N':
            if (a.bQuoted || !ParseScriptNumber(a.text, n)) {
                why = "expected a number, found \"" + a.text + "\"";
                return false;
            }
            return true;
        case 'Q':
            if (!a.bQuoted) {
                why = "expected a \"quoted text\", found " + a.text;
                return false;
            }
            return true;
        case 'W':
            if (a.bQuoted) {
                why = "expected a word, found \"" + a.text + "\"";
                return false;
            }
            return true;
        default:
            return true;
        }
    };
    std::size_t i = 0;
    for (const std::string& item : items) {
        const char kind = item[0];
        const char mod = item.size() > 1 ? item[1] : '\0';
        // A starred item ends the match at once, so it belongs last in its pattern; "Q Q*" means
        // one or more.
        if (mod == '*') {
            for (; i < args.size(); ++i)
                if (!fits(kind, args[i], error))
                    return false;
            return true;
        }
        if (i >= args.size()) {
            if (mod == '?')
                continue;
            error = "too few arguments";
            return false;
        }
        if (!fits(kind, args[i], error)) {
            // The argument is not consumed: i stays, and the next item is tried on it. If the
            // items run out first, the final check reports too many arguments.
            if (mod == '?')
                continue;
            return false;
        }
        ++i;
    }
    if (i < args.size()) {
        error = "too many arguments (from \"" + args[i].text + "\" on)";
        return false;
    }
    return true;
}
