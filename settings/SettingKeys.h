// Every profile key, per-user value and report property behind the settings
// record, each written once: where it lives, its default, how its text reads
// and writes, the bits of the record it feeds, and what it means. Loading,
// saving, the pages and tarvo-settings take all of it from here and pass none
// of it again.
#pragma once

#include "CfpSettings.h"

#include <cstddef>

// Where a value lives.
enum class ECfgStore : BYTE {
    Profile, // a key of a section of the product's profile
    User,    // a per-user value (no section)
    Report,  // a text property of the report object (ReportObject.h)
};

// How a value is kept, and so how Load reads it and Save writes it.
enum class ECfgForm : BYTE {
    Number,         // a decimal number, written with "%d"
    Unsigned,       // a decimal number, written with "%u"
    NumberText,     // decimal text read by its leading digits, written with "%d"
    OptionalNumber, // a number, or nDefault for "off"; the bits say which
    Text,           // a text as it stands
    Switch,         // 1 or 0 for the bits
    MaskedBits,     // the bits themselves as an unsigned number ("512")
    Choice,         // one of the words of pChoices for the bits
    RecordList,     // words of pChoices separated by ";" for the bits
    Binary,         // bytes of a per-user value
    Presence,       // a per-user value that counts by being there
};

// Which word of CFP_SETTINGS the bits live in.
enum class ECfgWord : BYTE { None, Flags1, Flags2, Flags3 };

// A word of a Choice or RecordList value and the bits it stands for.
struct SCfgChoice {
    LPCSTR pszWord;
    DWORD dwBits;
};

struct SCfgChoices {
    const SCfgChoice* pWords;
    std::size_t nWords;
    // Saving writes the word whose bits are exactly the key's bits in the
    // record, else pszOther; loading takes the bits of the word that matches,
    // letter case ignored, else dwOther.
    LPCSTR pszOther;
    DWORD dwOther;
};

struct SCfgKey {
    ECfgStore eStore;
    ECfgForm eForm;
    LPCSTR pszSection; // null unless eStore is Profile
    LPCSTR pszName;
    INT nDefault;                // default of a number or a switch
    LPCSTR pszDefault;           // default of a text; null for numbers and switches
    ECfgWord eWord;              // None for values that are not bits
    DWORD dwMask;                // the bit (or the bits of a choice) in eWord
    const SCfgChoices* pChoices; // Choice and RecordList only
    LPCSTR pszMeaning;           // a short line for people (tarvo-settings --help)
};

// Sections of the profile.
#define CFP_SECTION_LANGUAGES "Languages"
#define CFP_SECTION_COMMUNICATION "Communication"
#define CFP_SECTION_USER_INTERFACE "UserInterface"
#define CFP_SECTION_PELD "PELD"
#define CFP_SECTION_COMMON "Common"
#define CFP_SECTION_SIMPLE "Simple"
#define CFP_SECTION_INETWD "InetWD"
#define CFP_SECTION_QUICK "Quick"

namespace CfgKeys {
extern const SCfgKey Engine;
extern const SCfgKey SMTPServer;
extern const SCfgKey SMTPFrom;
extern const SCfgKey SMTPPort;
extern const SCfgKey SMTPUserName;
extern const SCfgKey SMTPUserPassword;
extern const SCfgKey MaximumSendSize;
extern const SCfgKey SplashTestMemory;
extern const SCfgKey ShowSplash; // profile fallback of the per-user ScrollResults
extern const SCfgKey ShowSpecialTasks;
extern const SCfgKey AutoDelete;
extern const SCfgKey CheckFloppies;
extern const SCfgKey CheckCDRom;
extern const SCfgKey CheckRemovables;
extern const SCfgKey Exclude;
extern const SCfgKey VPSUpdate;
extern const SCfgKey ProgramUpdate;
extern const SCfgKey LoggingLevel;
extern const SCfgKey NetAlert;
extern const SCfgKey ProxySettings;
extern const SCfgKey ProxyAddress;
extern const SCfgKey ProxyPort;
extern const SCfgKey SkinUseLayeredWindows;
extern const SCfgKey UseRAS;
extern const SCfgKey AssumeAlwaysConnected;
extern const SCfgKey EnableSkins;
extern const SCfgKey InfectionExitApp;
extern const SCfgKey ShowResults;
// Per-user values.
extern const SCfgKey UserScrollResults;
extern const SCfgKey UserShowSpecialTasks;
extern const SCfgKey UserDisableSounds;
// "Confirm<i>" for question i, 0 to CFP_CONFIRM_COUNT - 1 (CfgConfirmValueName).
extern const SCfgKey UserConfirm;
// The configuration dialog's window rectangle.
extern const SCfgKey UserWindowRect;
// Properties of the report object.
extern const SCfgKey Report;
extern const SCfgKey ReportName;
extern const SCfgKey ReportRecords;
extern const SCfgKey OverwriteReport;
} // namespace CfgKeys

// All of the above: profile keys by section, then per-user values, then the
// report properties, for tools that list or check them.
extern const SCfgKey* const g_cfgKeys[];
extern const std::size_t g_nCfgKeys;

// The word of the record that key's bits live in; null for ECfgWord::None.
DWORD* CfgWordOf(CFP_SETTINGS& settings, const SCfgKey& key);
const DWORD* CfgWordOf(const CFP_SETTINGS& settings, const SCfgKey& key);
// True when every bit of key's mask is set in its word.
bool CfgIsSet(const CFP_SETTINGS& settings, const SCfgKey& key);
// Sets or clears the bits of key's mask in its word.
void CfgSetBits(CFP_SETTINGS& settings, const SCfgKey& key, bool on);
// The bits a word stands for (see SCfgChoices); a null word stands for none.
DWORD CfgChoiceBits(const SCfgChoices& choices, LPCSTR pszWord);
// The word written for bits (see SCfgChoices).
LPCSTR CfgChoiceWord(const SCfgChoices& choices, DWORD dwBits);
// Writes the name of confirmation question index ("Confirm<index>") into
// buffer (at least 16 bytes).
void CfgConfirmValueName(int index, LPSTR buffer, DWORD capacity);
