// The listing of the known sections, keys, per-user values and report
// properties in tarvo-settings --help, taken from the plug-in's key table.
#include "CommandGroup.h"

#include <ReportObject.h>
#include <SettingKeys.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The key is recognised by its address, so callers must pass the table's own object and not a
// copy. UserConfirm stands for a row of numbered values, shown as a range from index 0 to
// CFP_CONFIRM_COUNT - 1.
std::string DisplayName(const SCfgKey& key) {
    if (&key == &CfgKeys::UserConfirm) {
        char first[32], last[32];
        CfgConfirmValueName(0, first, sizeof first);
        CfgConfirmValueName(CFP_CONFIRM_COUNT - 1, last, sizeof last);
        return std::string(first) + " .. " + last;
    }
    return key.pszName;
}

// Joins the words with ", " and puts last before the final one. With " or ", three words give "A,
// B or C", two give "A or B", and a single word stands alone because no separator precedes index
// 0.
std::string Words(const SCfgChoices& choices, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < choices.nWords; ++i) {
        if (i != 0)
            text += i + 1 == choices.nWords ? last : ", ";
        text += choices.pWords[i].pszWord;
    }
    return text;
}

// An empty default is spelled out as "empty", so the line does not end in a bare "default ".
std::string Default(const std::string& text) {
    return ", default " + (text.empty() ? std::string("empty") : text);
}

// What the value looks like, and its default.
std::string Values(const SCfgKey& key) {
    const bool bUser = key.eStore == ECfgStore::User;
    const std::string number = std::to_string(key.nDefault);
    switch (key.eForm) {
    case ECfgForm::Number:
    case ECfgForm::Unsigned:
    case ECfgForm::NumberText:
        return "a number" + Default(number);
    case ECfgForm::OptionalNumber:
        // For this form the default is also the value that means off, so the number appears twice:
        // a default of 0 gives "a number, or 0 for off, default 0".
        return "a number, or " + number + " for off" + Default(number);
    case ECfgForm::Text:
        // The text forms need a pszDefault that is not null, because it is turned into a
        // std::string here. A key with an empty default must use "".
        return "text" + Default(key.pszDefault);
    case ECfgForm::Switch:
        // A per-user switch is listed without a default; the other stores show one.
        if (bUser)
            return "1 or 0";
        // A switch may carry its default as text or as a number; the text wins when it is there.
        return "1 or 0" + Default(key.pszDefault != nullptr ? key.pszDefault : number);
    case ECfgForm::MaskedBits:
        // The value is either the whole mask or 0: with a mask of 4 the text starts "4 or 0".
        return std::to_string(key.dwMask) + " or 0" + Default(number);
    case ECfgForm::Choice:
        return Words(*key.pChoices, " or ") + Default(key.pszDefault);
    case ECfgForm::RecordList:
        return "names separated by \";\": " + Words(*key.pChoices, ", ") + Default(key.pszDefault);
    case ECfgForm::Binary:
        return "bytes";
    case ECfgForm::Presence:
        return "a number, or absent";
    }
    // Reached only for a form that none of the cases handles; the listing then shows empty
    // parentheses.
    return "";
}

// Pads the name to 24 columns. A longer name is not cut; it only pushes its meaning to the right.
void PrintKey(FILE* to, const SCfgKey& key) {
    std::fprintf(to, "    %-24s %s (%s)\n", DisplayName(key).c_str(), key.pszMeaning,
                 Values(key).c_str());
}

} // namespace

// Goes through the key table once per heading. Sections are collected first, in the order they
// first appear, so that keys of one section are printed together even when the table does not keep
// them side by side.
void PrintKnownKeys(FILE* to) {
    std::fprintf(to, "\nKnown profile keys (profile get SECTION KEY):\n");
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < g_nCfgKeys; ++i) {
        const SCfgKey& key = *g_cfgKeys[i];
        if (key.eStore != ECfgStore::Profile)
            continue;
        bool bSeen = false;
        // A plain search is enough for a list this short, and unlike a set it keeps the order of
        // the table.
        for (const std::string& s : sections)
            bSeen = bSeen || s == key.pszSection;
        if (!bSeen)
            sections.push_back(key.pszSection);
    }
    for (const std::string& section : sections) {
        std::fprintf(to, "  [%s]\n", section.c_str());
        for (std::size_t i = 0; i < g_nCfgKeys; ++i)
            if (g_cfgKeys[i]->eStore == ECfgStore::Profile && section == g_cfgKeys[i]->pszSection)
                PrintKey(to, *g_cfgKeys[i]);
    }
    std::fprintf(to, "Known per-user values (user get NAME):\n");
    for (std::size_t i = 0; i < g_nCfgKeys; ++i)
        if (g_cfgKeys[i]->eStore == ECfgStore::User)
            PrintKey(to, *g_cfgKeys[i]);
    std::fprintf(to, "Properties of the report object %s of storage %u (report get PROPERTY):\n",
                 CFP_REPORT_OBJECT_NAME, CFP_REPORT_STORAGE);
    for (std::size_t i = 0; i < g_nCfgKeys; ++i)
        if (g_cfgKeys[i]->eStore == ECfgStore::Report)
            PrintKey(to, *g_cfgKeys[i]);
}
