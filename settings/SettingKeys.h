// Every profile key and per-user value behind the settings record, each
// written once with its section, default and the bit of the record it feeds.
// Loading, saving, the pages and the tools take names, defaults and bits from
// here.
#pragma once

#include "CfpSettings.h"

#include <cstddef>

// Where a value lives.
enum class ECfgStore : BYTE {
    Profile, // a key of a section of the product's profile
    User,    // a per-user 32-bit value (no section)
};

// Which word of CFP_SETTINGS a switch lives in.
enum class ECfgWord : BYTE { None, Flags1, Flags2, Flags3 };

struct SCfgKey {
    ECfgStore eStore;
    LPCSTR pszSection; // null for a per-user value
    LPCSTR pszName;
    INT nDefault;      // default of a number or a switch
    LPCSTR pszDefault; // default of a text; null for numbers and switches
    ECfgWord eWord;    // None for values that are not bits
    DWORD dwMask;      // the bit (or the bits of a mode word) in eWord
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

// The words of the mode keys, as stored.
#define CFP_MODE_AUTOMATIC "Automatic"
#define CFP_MODE_ASK "Ask"
#define CFP_MODE_MANUAL "Manual"
#define CFP_PROXY_AUTODETECT "Autodetect"
#define CFP_PROXY_HTTP "HTTP"
#define CFP_PROXY_SOCKS4 "Socks4"

// The AutoDelete number that means "switched off".
#define CFP_AUTO_DELETE_OFF (-1)

// The per-user value of confirmation question i: "Confirm<i>".
#define CFP_CONFIRM_VALUE_FORMAT "Confirm%d"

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
} // namespace CfgKeys

// All of the above, profile keys first, for tools that list or check them.
extern const SCfgKey* const g_cfgKeys[];
extern const std::size_t g_nCfgKeys;

// The word of the record that key's bits live in; null for ECfgWord::None.
DWORD* CfgWordOf(CFP_SETTINGS& settings, const SCfgKey& key);
const DWORD* CfgWordOf(const CFP_SETTINGS& settings, const SCfgKey& key);
// True when every bit of key's mask is set in its word.
bool CfgIsSet(const CFP_SETTINGS& settings, const SCfgKey& key);
// Sets or clears the bits of key's mask in its word.
void CfgSetBits(CFP_SETTINGS& settings, const SCfgKey& key, bool on);
// Writes "Confirm<index>" into buffer (at least 16 bytes).
void CfgConfirmValueName(int index, LPSTR buffer, DWORD capacity);
