/*
 * Defines each setting as one table entry and provides the functions that move between an entry,
 * its bits in the record and its stored words. The small constexpr builders fill in the fields
 * that a kind of key does not use, so a definition states only what differs. An entry's eWord
 * selects a flag word and dwMask the bits in it; the bit functions work from those two alone.
 * Choice keys also point to a word table, which CfgChoiceBits searches by text and CfgChoiceWord
 * by bits. Several keys may feed the same bit, and g_cfgKeys gathers all entries for code that
 * walks them.
 */
#include "SettingKeys.h"

#include "ReportObject.h"

#include <win32/Mbcs.h>

#include <cstdio>
#include <iterator>

namespace {
using enum ECfgWord;

// The values are matched to the fields of SCfgKey by position, so a field added or moved there
// must be added or moved here too.
constexpr SCfgKey Key(ECfgStore store, ECfgForm form, LPCSTR section, LPCSTR name, INT def,
                      LPCSTR defText, ECfgWord word, DWORD mask, const SCfgChoices* choices,
                      LPCSTR meaning) {
    return {store, form, section, name, def, defText, word, mask, choices, meaning};
}
// With no word and a zero mask, CfgIsSet is false for such a key and CfgSetBits does nothing; the
// number lives in a field of its own.
constexpr SCfgKey NumberKey(ECfgForm form, LPCSTR section, LPCSTR name, INT def, LPCSTR meaning) {
    return Key(ECfgStore::Profile, form, section, name, def, nullptr, None, 0, nullptr, meaning);
}
constexpr SCfgKey TextKey(LPCSTR section, LPCSTR name, LPCSTR def, LPCSTR meaning) {
    return Key(ECfgStore::Profile, ECfgForm::Text, section, name, 0, def, None, 0, nullptr,
               meaning);
}
// The default is the number 0 or 1, not a text, unlike the switch among the report properties.
constexpr SCfgKey SwitchKey(LPCSTR section, LPCSTR name, INT def, ECfgWord word, DWORD mask,
                            LPCSTR meaning) {
    return Key(ECfgStore::Profile, ECfgForm::Switch, section, name, def, nullptr, word, mask,
               nullptr, meaning);
}
// The default is given as a word, so it should be spelled as in choices; any other spelling would
// be taken for an unknown word by CfgChoiceBits.
constexpr SCfgKey ChoiceKey(LPCSTR section, LPCSTR name, LPCSTR def, ECfgWord word, DWORD mask,
                            const SCfgChoices& choices, LPCSTR meaning) {
    return Key(ECfgStore::Profile, ECfgForm::Choice, section, name, 0, def, word, mask, &choices,
               meaning);
}
// Has no section and carries 0 as its default, so a per-user key cannot state another default
// through this builder.
constexpr SCfgKey UserKey(ECfgForm form, LPCSTR name, ECfgWord word, DWORD mask, LPCSTR meaning) {
    return Key(ECfgStore::User, form, nullptr, name, 0, nullptr, word, mask, nullptr, meaning);
}
// A mask places the property's bits in Flags3; a zero mask, as for ReportName, marks a value that
// is not bits. A property kept in another flag word would need a further parameter.
constexpr SCfgKey PropertyKey(ECfgForm form, LPCSTR name, LPCSTR def, DWORD mask,
                              const SCfgChoices* choices, LPCSTR meaning) {
    return Key(ECfgStore::Report, form, nullptr, name, 0, def, mask != 0 ? Flags3 : None, mask,
               choices, meaning);
}

// The words of the mode keys. Saving looks for the exact bits; what matches
// no word is written as pszOther.
constexpr LPCSTR kAutomatic = "Automatic";
constexpr LPCSTR kAsk = "Ask";
constexpr LPCSTR kManual = "Manual";
constexpr LPCSTR kAutodetect = "Autodetect";
constexpr LPCSTR kNone = "None";

// Automatic is the absence of both bits, so a record with cleared flags means Automatic. An
// unknown word loads as Manual, and both bits set together, matching no entry, are also written as
// "Manual".
constexpr SCfgChoice kVpsUpdateWords[] = {
    {kAutomatic, 0}, {kAsk, CFP_F1_VPS_UPDATE_ASK}, {kManual, CFP_F1_VPS_UPDATE_MANUAL}};
constexpr SCfgChoices kVpsUpdate = {kVpsUpdateWords, std::size(kVpsUpdateWords), kManual,
                                    CFP_F1_VPS_UPDATE_MANUAL};
constexpr SCfgChoice kProgramUpdateWords[] = {
    {kAutomatic, 0}, {kAsk, CFP_F1_PROGRAM_UPDATE_ASK}, {kManual, CFP_F1_PROGRAM_UPDATE_MANUAL}};
// An unknown word loads as Manual, although the key's own default is Ask: an unreadable choice and
// the default are separate cases.
constexpr SCfgChoices kProgramUpdate = {kProgramUpdateWords, std::size(kProgramUpdateWords),
                                        kManual, CFP_F1_PROGRAM_UPDATE_MANUAL};
// Automatic with HTTP kept as the type for later (both bits) is "Autodetect".
constexpr SCfgChoice kProxyWords[] = {
    {kAutodetect, CFP_F1_PROXY_AUTODETECT}, {"HTTP", CFP_F1_PROXY_HTTP}, {"Socks4", 0}};
// The two fallbacks differ. Bits that match no entry are written as "Autodetect", but an unknown
// word loads as 0, the bits of Socks4, and is then written as "Socks4".
constexpr SCfgChoices kProxy = {kProxyWords, std::size(kProxyWords), kAutodetect, 0};
// Both format bits are written as an empty text.
constexpr SCfgChoice kReportWords[] = {
    {kNone, 0}, {"TXT", CFP_F3_REPORT_TXT}, {"XML", CFP_F3_REPORT_XML}};
// An unknown word loads as no format, which is written back as "None".
constexpr SCfgChoices kReportFormat = {kReportWords, std::size(kReportWords), "", 0};
} // namespace

namespace CfgKeys {
const SCfgKey Engine = NumberKey(ECfgForm::Unsigned, CFP_SECTION_LANGUAGES, "Engine", 1033,
                                 "language of the program's texts, a language ID");
const SCfgKey SMTPServer =
    TextKey(CFP_SECTION_COMMUNICATION, "SMTPServer", "", "mail server of mail alerts");
const SCfgKey SMTPFrom =
    TextKey(CFP_SECTION_COMMUNICATION, "SMTPFrom", "", "sender address of mail alerts");
const SCfgKey SMTPPort = NumberKey(ECfgForm::Number, CFP_SECTION_COMMUNICATION, "SMTPPort", 25,
                                   "port of the mail server");
const SCfgKey SMTPUserName = TextKey(CFP_SECTION_COMMUNICATION, "SMTPUserName", "",
                                     "user name of the mail server's login, empty for none");
const SCfgKey SMTPUserPassword = TextKey(CFP_SECTION_COMMUNICATION, "SMTPUserPassword", "",
                                         "password of the mail server's login");
const SCfgKey MaximumSendSize =
    NumberKey(ECfgForm::Number, CFP_SECTION_COMMUNICATION, "MaximumSendSize", 1024,
              "largest file sent from the chest for analysis, in KB");
const SCfgKey SplashTestMemory =
    SwitchKey(CFP_SECTION_USER_INTERFACE, "SplashTestMemory", 1, Flags1, CFP_F1_SPLASH_TEST_MEMORY,
              "test the memory when the program starts");
// Feeds the same bit as UserScrollResults, whatever its name suggests; whichever of the two is
// applied last decides the setting.
const SCfgKey ShowSplash =
    SwitchKey(CFP_SECTION_USER_INTERFACE, "ShowSplash", 1, Flags1, CFP_F1_SCROLL_RESULTS,
              "scroll the results while a scan runs, when the per-user ScrollResults is absent");
// Shares its bit with UserShowSpecialTasks and also its name; only the store tells the two entries
// apart.
const SCfgKey ShowSpecialTasks =
    SwitchKey(CFP_SECTION_USER_INTERFACE, "ShowSpecialTasks", 0, Flags2, CFP_F2_SHOW_SPECIAL_TASKS,
              "show the special tasks, when the per-user ShowSpecialTasks is absent");
// -1 is the switch off.
const SCfgKey AutoDelete =
    Key(ECfgStore::Profile, ECfgForm::OptionalNumber, CFP_SECTION_USER_INTERFACE, "AutoDelete", -1,
        nullptr, Flags1, CFP_F1_AUTO_DELETE, nullptr,
        "delete scan results older than this number of days");
const SCfgKey CheckFloppies =
    SwitchKey(CFP_SECTION_PELD, "CheckFloppies", 0, Flags1, CFP_F1_CHECK_FLOPPIES,
              "resident protection checks floppies");
const SCfgKey CheckCDRom = SwitchKey(CFP_SECTION_PELD, "CheckCDRom", 0, Flags1, CFP_F1_CHECK_CDROM,
                                     "resident protection checks CD-ROM drives");
const SCfgKey CheckRemovables =
    SwitchKey(CFP_SECTION_PELD, "CheckRemovables", 0, Flags1, CFP_F1_CHECK_REMOVABLES,
              "resident protection checks removable media");
const SCfgKey Exclude = TextKey(CFP_SECTION_COMMON, "Exclude", "", "areas that scans leave out");
const SCfgKey VPSUpdate = ChoiceKey(CFP_SECTION_COMMON, "VPSUpdate", kAutomatic, Flags1,
                                    CFP_F1_VPS_UPDATE_ASK | CFP_F1_VPS_UPDATE_MANUAL, kVpsUpdate,
                                    "how the virus database is updated");
const SCfgKey ProgramUpdate = ChoiceKey(CFP_SECTION_COMMON, "ProgramUpdate", kAsk, Flags1,
                                        CFP_F1_PROGRAM_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL,
                                        kProgramUpdate, "how the program is updated");
// Its number is not a field of CFP_SETTINGS but travels beside it in SSavedRecord.
const SCfgKey LoggingLevel = NumberKey(ECfgForm::Unsigned, CFP_SECTION_COMMON, "LoggingLevel", 5,
                                       "how much the program logs, 0 (nothing) to 7");
const SCfgKey NetAlert =
    TextKey(CFP_SECTION_COMMON, "NetAlert", "", "recipients of network alerts, by alert type");
const SCfgKey ProxySettings = ChoiceKey(CFP_SECTION_COMMON, "ProxySettings", kAutodetect, Flags1,
                                        CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP, kProxy,
                                        "how the program reaches the internet");
const SCfgKey ProxyAddress = TextKey(CFP_SECTION_COMMON, "ProxyAddress", "", "proxy server");
// Built with Key because this form carries both defaults, the number 0 and an empty text, which
// NumberKey would leave null. Port 0 is saved as "0", not as an empty text.
const SCfgKey ProxyPort = Key(ECfgStore::Profile, ECfgForm::NumberText, CFP_SECTION_COMMON,
                              "ProxyPort", 0, "", None, 0, nullptr, "port of the proxy server");
// The stored text is the mask's own value, so moving this flag to another bit would also change
// what is written to the profile.
const SCfgKey SkinUseLayeredWindows =
    Key(ECfgStore::Profile, ECfgForm::MaskedBits, CFP_SECTION_SIMPLE, "SkinUseLayeredWindows", 0,
        nullptr, Flags3, CFP_F3_SKIN_USE_LAYERED_WINDOWS, nullptr,
        "the simple interface's skin uses layered windows");
const SCfgKey UseRAS = SwitchKey(CFP_SECTION_INETWD, "UseRAS", 0, Flags1, CFP_F1_USE_RAS,
                                 "connect through dial-up connections");
const SCfgKey AssumeAlwaysConnected =
    SwitchKey(CFP_SECTION_INETWD, "AssumeAlwaysConnected", 0, Flags1,
              CFP_F1_ASSUME_ALWAYS_CONNECTED, "the computer is always connected to the internet");
const SCfgKey EnableSkins = SwitchKey(CFP_SECTION_QUICK, "EnableSkins", 0, Flags1,
                                      CFP_F1_QUICK_ENABLE_SKINS, "the quick interface uses skins");
const SCfgKey InfectionExitApp =
    SwitchKey(CFP_SECTION_QUICK, "InfectionExitApp", 0, Flags1, CFP_F1_QUICK_INFECTION_EXIT_APP,
              "the quick interface closes when it finds an infection");
const SCfgKey ShowResults =
    SwitchKey(CFP_SECTION_QUICK, "ShowResults", 0, Flags1, CFP_F1_QUICK_SHOW_RESULTS,
              "the quick interface shows the results when a scan ends");

const SCfgKey UserScrollResults =
    UserKey(ECfgForm::Switch, "ScrollResults", Flags1, CFP_F1_SCROLL_RESULTS,
            "scroll the results while a scan runs");
const SCfgKey UserShowSpecialTasks =
    UserKey(ECfgForm::Switch, "ShowSpecialTasks", Flags2, CFP_F2_SHOW_SPECIAL_TASKS,
            "show the special tasks, read before the profile key and never written");
const SCfgKey UserDisableSounds =
    UserKey(ECfgForm::Switch, "DisableSounds", Flags1, CFP_F1_DISABLE_SOUNDS, "the sounds are off");
// The name is a printf format with one int, filled in by CfgConfirmValueName; used as it stands it
// names no value. The bits are in dwConfirm, one per question, so no word or mask is given and
// CfgIsSet is false for this key.
const SCfgKey UserConfirm =
    UserKey(ECfgForm::Presence, "Confirm%d", None, 0,
            "confirmation question i (0 to 18) is not asked, the number is the answer given "
            "instead");
const SCfgKey UserWindowRect =
    UserKey(ECfgForm::Binary, "CfgPRect", None, 0,
            "place of the settings dialog: left, top, right, bottom, 4 bytes each");

const SCfgKey Report =
    PropertyKey(ECfgForm::Choice, "Report", kNone, CFP_F3_REPORT_TXT | CFP_F3_REPORT_XML,
                &kReportFormat, "format of the report file that scans write");
const SCfgKey ReportName =
    PropertyKey(ECfgForm::Text, "ReportName", "*", 0, nullptr,
                "path of the report file, * for the default one in the report folder");
// CFP_F3_RECORD_ALL is used as a mask here, to mark off the bits that belong to this key; the
// default text names four of the kinds.
const SCfgKey ReportRecords =
    PropertyKey(ECfgForm::RecordList, "ReportRecords", "Start;Stop;Infected;HardErrors",
                CFP_F3_RECORD_ALL, &g_cfgReportRecordNames, "kinds of records the report holds");
// The default is the text "0" because the object's properties are texts, and nDefault stays 0
// without being the stated default.
const SCfgKey OverwriteReport =
    PropertyKey(ECfgForm::Switch, "OverwriteReport", "0", CFP_F3_OVERWRITE_REPORT, nullptr,
                "an existing report file is overwritten");
} // namespace CfgKeys

// Filled by hand: a key defined above but not added here works for code that names it, yet stays
// unknown to code that walks this table. UserConfirm is a single entry for all the questions, and
// ShowSpecialTasks appears twice, once per store, so a name alone does not identify an entry.
const SCfgKey* const g_cfgKeys[] = {
    &CfgKeys::Engine,
    &CfgKeys::SMTPServer,
    &CfgKeys::SMTPFrom,
    &CfgKeys::SMTPPort,
    &CfgKeys::SMTPUserName,
    &CfgKeys::SMTPUserPassword,
    &CfgKeys::MaximumSendSize,
    &CfgKeys::SplashTestMemory,
    &CfgKeys::ShowSplash,
    &CfgKeys::ShowSpecialTasks,
    &CfgKeys::AutoDelete,
    &CfgKeys::CheckFloppies,
    &CfgKeys::CheckCDRom,
    &CfgKeys::CheckRemovables,
    &CfgKeys::Exclude,
    &CfgKeys::VPSUpdate,
    &CfgKeys::ProgramUpdate,
    &CfgKeys::LoggingLevel,
    &CfgKeys::NetAlert,
    &CfgKeys::ProxySettings,
    &CfgKeys::ProxyAddress,
    &CfgKeys::ProxyPort,
    &CfgKeys::SkinUseLayeredWindows,
    &CfgKeys::UseRAS,
    &CfgKeys::AssumeAlwaysConnected,
    &CfgKeys::EnableSkins,
    &CfgKeys::InfectionExitApp,
    &CfgKeys::ShowResults,
    &CfgKeys::UserScrollResults,
    &CfgKeys::UserShowSpecialTasks,
    &CfgKeys::UserDisableSounds,
    &CfgKeys::UserConfirm,
    &CfgKeys::UserWindowRect,
    &CfgKeys::Report,
    &CfgKeys::ReportName,
    &CfgKeys::ReportRecords,
    &CfgKeys::OverwriteReport,
};
const std::size_t g_nCfgKeys = std::size(g_cfgKeys);

// Null is the normal answer for numbers, texts and other values that are not bits, so callers that
// may hold such a key must test for it, as CfgIsSet and CfgSetBits do.
const DWORD* CfgWordOf(const CFP_SETTINGS& settings, const SCfgKey& key) {
    switch (key.eWord) {
    case ECfgWord::Flags1:
        return &settings.dwFlags1;
    case ECfgWord::Flags2:
        return &settings.dwFlags2;
    case ECfgWord::Flags3:
        return &settings.dwFlags3;
    case ECfgWord::None:
        break;
    }
    return nullptr;
}

// The cast to const picks the other overload; without it the function would call itself without
// end. Removing const from the result is valid because the caller passed a record it may change.
DWORD* CfgWordOf(CFP_SETTINGS& settings, const SCfgKey& key) {
    return const_cast<DWORD*>(CfgWordOf(static_cast<const CFP_SETTINGS&>(settings), key));
}

// A mask of several bits counts as set only when all of them are: with mask 0x6, a word of 0x2
// gives false. The zero mask is excluded by its own test, since (word & 0) == 0 would otherwise
// report it as set.
bool CfgIsSet(const CFP_SETTINGS& settings, const SCfgKey& key) {
    const DWORD* word = CfgWordOf(settings, key);
    return word != nullptr && key.dwMask != 0 && (*word & key.dwMask) == key.dwMask;
}

// The bits of other keys in the same word are left alone. For a key with several bits, on sets all
// of them, so a single mode of a choice cannot be selected this way.
void CfgSetBits(CFP_SETTINGS& settings, const SCfgKey& key, bool on) {
    DWORD* word = CfgWordOf(settings, key);
    if (word == nullptr) {
        return;
    }
    if (on) {
        *word |= key.dwMask;
    } else {
        *word &= ~key.dwMask;
    }
}

// A null word gives 0, not dwOther, and the two can differ: for VPSUpdate null means Automatic,
// while an unknown word such as "weekly" means Manual. The first matching entry wins.
DWORD CfgChoiceBits(const SCfgChoices& choices, LPCSTR pszWord) {
    if (pszWord == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < choices.nWords; ++i) {
        if (lstrcmpiA(pszWord, choices.pWords[i].pszWord) == 0) {
            return choices.pWords[i].dwBits;
        }
    }
    return choices.dwOther;
}

// The comparison is for equality, so dwBits must already be reduced to the key's mask, as
// CfgSavedText does. A combination without an entry of its own gives pszOther, which is why this
// function cannot produce the text of a RecordList. The result points into the tables and must not
// be freed.
LPCSTR CfgChoiceWord(const SCfgChoices& choices, DWORD dwBits) {
    for (std::size_t i = 0; i < choices.nWords; ++i) {
        if (choices.pWords[i].dwBits == dwBits) {
            return choices.pWords[i].pszWord;
        }
    }
    return choices.pszOther;
}

// Question 18 gives "Confirm18", ten bytes with the terminator. A longer name would be cut to
// capacity, and the index is not checked against the number of questions.
void CfgConfirmValueName(int index, LPSTR buffer, DWORD capacity) {
    std::snprintf(buffer, capacity, CfgKeys::UserConfirm.pszName, index);
}
