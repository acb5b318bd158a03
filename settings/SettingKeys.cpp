#include "SettingKeys.h"

#include <cstdio>

namespace {
constexpr SCfgKey Number(LPCSTR section, LPCSTR name, INT def) {
    return {ECfgStore::Profile, section, name, def, nullptr, ECfgWord::None, 0};
}
constexpr SCfgKey Text(LPCSTR section, LPCSTR name, LPCSTR def, ECfgWord word = ECfgWord::None,
                       DWORD mask = 0) {
    return {ECfgStore::Profile, section, name, 0, def, word, mask};
}
constexpr SCfgKey Switch(LPCSTR section, LPCSTR name, INT def, ECfgWord word, DWORD mask) {
    return {ECfgStore::Profile, section, name, def, nullptr, word, mask};
}
constexpr SCfgKey User(LPCSTR name, ECfgWord word, DWORD mask) {
    return {ECfgStore::User, nullptr, name, 0, nullptr, word, mask};
}
} // namespace

namespace CfgKeys {
using enum ECfgWord;
const SCfgKey Engine = Number(CFP_SECTION_LANGUAGES, "Engine", 1033);
const SCfgKey SMTPServer = Text(CFP_SECTION_COMMUNICATION, "SMTPServer", "");
const SCfgKey SMTPFrom = Text(CFP_SECTION_COMMUNICATION, "SMTPFrom", "");
const SCfgKey SMTPPort = Number(CFP_SECTION_COMMUNICATION, "SMTPPort", 25);
const SCfgKey SMTPUserName = Text(CFP_SECTION_COMMUNICATION, "SMTPUserName", "");
const SCfgKey SMTPUserPassword = Text(CFP_SECTION_COMMUNICATION, "SMTPUserPassword", "");
const SCfgKey MaximumSendSize = Number(CFP_SECTION_COMMUNICATION, "MaximumSendSize", 1024);
const SCfgKey SplashTestMemory =
    Switch(CFP_SECTION_USER_INTERFACE, "SplashTestMemory", 1, Flags1, CFP_F1_SPLASH_TEST_MEMORY);
const SCfgKey ShowSplash =
    Switch(CFP_SECTION_USER_INTERFACE, "ShowSplash", 1, Flags1, CFP_F1_SCROLL_RESULTS);
const SCfgKey ShowSpecialTasks =
    Switch(CFP_SECTION_USER_INTERFACE, "ShowSpecialTasks", 0, Flags2, CFP_F2_SHOW_SPECIAL_TASKS);
const SCfgKey AutoDelete = Switch(CFP_SECTION_USER_INTERFACE, "AutoDelete", CFP_AUTO_DELETE_OFF,
                                  Flags1, CFP_F1_AUTO_DELETE);
const SCfgKey CheckFloppies =
    Switch(CFP_SECTION_PELD, "CheckFloppies", 0, Flags1, CFP_F1_CHECK_FLOPPIES);
const SCfgKey CheckCDRom = Switch(CFP_SECTION_PELD, "CheckCDRom", 0, Flags1, CFP_F1_CHECK_CDROM);
const SCfgKey CheckRemovables =
    Switch(CFP_SECTION_PELD, "CheckRemovables", 0, Flags1, CFP_F1_CHECK_REMOVABLES);
const SCfgKey Exclude = Text(CFP_SECTION_COMMON, "Exclude", "");
const SCfgKey VPSUpdate = Text(CFP_SECTION_COMMON, "VPSUpdate", CFP_MODE_AUTOMATIC, Flags1,
                               CFP_F1_VPS_UPDATE_ASK | CFP_F1_VPS_UPDATE_MANUAL);
const SCfgKey ProgramUpdate = Text(CFP_SECTION_COMMON, "ProgramUpdate", CFP_MODE_ASK, Flags1,
                                   CFP_F1_PROGRAM_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL);
const SCfgKey LoggingLevel = Number(CFP_SECTION_COMMON, "LoggingLevel", 5);
const SCfgKey NetAlert = Text(CFP_SECTION_COMMON, "NetAlert", "");
const SCfgKey ProxySettings = Text(CFP_SECTION_COMMON, "ProxySettings", CFP_PROXY_AUTODETECT,
                                   Flags1, CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP);
const SCfgKey ProxyAddress = Text(CFP_SECTION_COMMON, "ProxyAddress", "");
// Kept as decimal text and read by its leading digits.
const SCfgKey ProxyPort = Text(CFP_SECTION_COMMON, "ProxyPort", "");
const SCfgKey SkinUseLayeredWindows =
    Switch(CFP_SECTION_SIMPLE, "SkinUseLayeredWindows", 0, Flags3, CFP_F3_SKIN_USE_LAYERED_WINDOWS);
const SCfgKey UseRAS = Switch(CFP_SECTION_INETWD, "UseRAS", 0, Flags1, CFP_F1_USE_RAS);
const SCfgKey AssumeAlwaysConnected =
    Switch(CFP_SECTION_INETWD, "AssumeAlwaysConnected", 0, Flags1, CFP_F1_ASSUME_ALWAYS_CONNECTED);
const SCfgKey EnableSkins =
    Switch(CFP_SECTION_QUICK, "EnableSkins", 0, Flags1, CFP_F1_QUICK_ENABLE_SKINS);
const SCfgKey InfectionExitApp =
    Switch(CFP_SECTION_QUICK, "InfectionExitApp", 0, Flags1, CFP_F1_QUICK_INFECTION_EXIT_APP);
const SCfgKey ShowResults =
    Switch(CFP_SECTION_QUICK, "ShowResults", 0, Flags1, CFP_F1_QUICK_SHOW_RESULTS);
const SCfgKey UserScrollResults = User("ScrollResults", Flags1, CFP_F1_SCROLL_RESULTS);
const SCfgKey UserShowSpecialTasks = User("ShowSpecialTasks", Flags2, CFP_F2_SHOW_SPECIAL_TASKS);
const SCfgKey UserDisableSounds = User("DisableSounds", Flags1, CFP_F1_DISABLE_SOUNDS);
} // namespace CfgKeys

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
};
const std::size_t g_nCfgKeys = sizeof(g_cfgKeys) / sizeof(g_cfgKeys[0]);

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

DWORD* CfgWordOf(CFP_SETTINGS& settings, const SCfgKey& key) {
    return const_cast<DWORD*>(CfgWordOf(static_cast<const CFP_SETTINGS&>(settings), key));
}

bool CfgIsSet(const CFP_SETTINGS& settings, const SCfgKey& key) {
    const DWORD* word = CfgWordOf(settings, key);
    return word != nullptr && key.dwMask != 0 && (*word & key.dwMask) == key.dwMask;
}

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

void CfgConfirmValueName(int index, LPSTR buffer, DWORD capacity) {
    std::snprintf(buffer, capacity, CFP_CONFIRM_VALUE_FORMAT, index);
}
