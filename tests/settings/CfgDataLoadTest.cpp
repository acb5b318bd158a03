// Loading the settings record from the profile and the per-user values.
#include "StoreFixture.h"

#include "CfgData.h"
#include "SettingKeys.h"

#include <cstring>
#include <string>

namespace {
// Checks how CCfgData::Load turns stored text and numbers into the settings record. Each test
// first fills the profile through SetProfile and the per-user store through SetUser, then calls
// Loaded(), which builds a new CCfgData, loads it and hands out a reference. Because each load
// starts from a new object, a bit seen in the record cannot be left over from an earlier case. The
// table-driven tests rewrite the same key for each row and load again, so stored values carry over
// between rows unless a row replaces or deletes them.
class CfgDataLoad : public CStoreFixture {
protected:
    // Loads a fresh settings object and returns it; the load must succeed.
    CCfgData& Loaded() {
        // The assignment destroys the object of the previous call, so a reference or pointer into
        // its record is dead once Loaded() runs again. Take a new reference after each call.
        m_data = std::make_unique<CCfgData>(&m_params);
        EXPECT_EQ(m_data->Load(), 0u);
        return *m_data;
    }

    // CCfgData keeps the address of these parameters, as the first test shows, so they must
    // outlive it. Members are destroyed in reverse order, which is why this one is declared before
    // m_data.
    CFP_PARAMS m_params{CFP_FLAG_ENHANCED, nullptr, 0};
    std::unique_ptr<CCfgData> m_data;
};

TEST_F(CfgDataLoad, FreshObjectHasZeroFlagsStarReportNameAndNoStorage) {
    CCfgData data(&m_params);
    EXPECT_EQ(data.m_pParams, &m_params);
    EXPECT_EQ(data.m_pSettings, &data.m_settings);
    EXPECT_NE(data.m_hAccess, nullptr);
    EXPECT_EQ(data.m_settings.dwFlags1, 0u);
    EXPECT_EQ(data.m_settings.dwFlags2, 0u);
    EXPECT_EQ(data.m_settings.dwFlags3, 0u);
    EXPECT_EQ(data.m_settings.dwConfirm, 0u);
    EXPECT_STREQ(data.m_settings.szReportName, "*");
    EXPECT_EQ(data.m_hStorageLib, nullptr);
    EXPECT_EQ(data.m_hStorage, nullptr);
    EXPECT_EQ(data.m_hReportObject, nullptr);
}

TEST_F(CfgDataLoad, EmptyStoresGiveTheDefaults) {
    const CFP_SETTINGS& s = *Loaded().m_pSettings;
    EXPECT_EQ(s.wEngine, 1033);
    EXPECT_EQ(s.dwSMTPPort, 25u);
    // No VPS update bit appears here because automatic updating is stored as neither Ask nor
    // Manual. The program update differs: without a stored word it starts as Ask.
    EXPECT_EQ(s.dwFlags1, CFP_F1_SPLASH_TEST_MEMORY | CFP_F1_SCROLL_RESULTS |
                              CFP_F1_PROGRAM_UPDATE_ASK | CFP_F1_PROXY_AUTODETECT);
    EXPECT_EQ(s.dwFlags2, 0u);
    EXPECT_EQ(s.dwFlags3, 0u);
    // One bit per question, all set: a count of 3 would give (1 << 3) - 1 = 7, binary 111. With no
    // per-user value present, every question is still asked.
    EXPECT_EQ(s.dwConfirm, (1u << CFP_CONFIRM_COUNT) - 1);
    EXPECT_EQ(m_data->m_dwLoggingLevel, 5u);
    EXPECT_EQ(s.dwProxyPort, 0u);
    EXPECT_EQ(s.dwMaximumSendSize, 1024u);
    EXPECT_EQ(s.nAutoDelete, 0);
    for (const char* text : {s.szSMTPServer, s.szSMTPFrom, s.szSMTPUserName, s.szSMTPUserPassword,
                             s.szExclude, s.szNetAlert, s.szProxyAddress}) {
        EXPECT_STREQ(text, "");
    }
    EXPECT_STREQ(s.szReportName, "*");
}

TEST_F(CfgDataLoad, StoredValuesReachTheirFields) {
    // 66569 is 0x10409, and dropping the upper half leaves 0x0409, which is 1033.
    SetProfile("Languages", "Engine", "66569"); // only the low 16 bits count: 1033
    SetProfile("Communication", "SMTPServer", "mail.example.org");
    SetProfile("Communication", "SMTPFrom", "av@example.org");
    SetProfile("Communication", "SMTPPort", "587");
    SetProfile("Communication", "SMTPUserName", "alice");
    // The '=' and ';' are characters that ini syntax gives a meaning to. Inside a value they must
    // come through unchanged.
    SetProfile("Communication", "SMTPUserPassword", "s3cr=t;x");
    SetProfile("Communication", "MaximumSendSize", "77");
    SetProfile("Common", "LoggingLevel", "2");
    SetProfile("Common", "ProxyAddress", "proxy.lan");
    // Long enough to show that the text arrives whole and is not cut by a small read buffer on the
    // way.
    const std::string exclude(20000, 'x');
    SetProfile("Common", "Exclude", exclude.c_str());
    SetProfile("Common", "NetAlert", "SMTP:bob@example.org;NET:HOST1");

    const CFP_SETTINGS& s = *Loaded().m_pSettings;
    EXPECT_EQ(s.wEngine, 1033);
    EXPECT_STREQ(s.szSMTPServer, "mail.example.org");
    EXPECT_STREQ(s.szSMTPFrom, "av@example.org");
    EXPECT_EQ(s.dwSMTPPort, 587u);
    EXPECT_STREQ(s.szSMTPUserName, "alice");
    EXPECT_STREQ(s.szSMTPUserPassword, "s3cr=t;x");
    EXPECT_EQ(s.dwMaximumSendSize, 77u);
    EXPECT_EQ(m_data->m_dwLoggingLevel, 2u);
    EXPECT_STREQ(s.szProxyAddress, "proxy.lan");
    EXPECT_EQ(s.szExclude, exclude);
    EXPECT_STREQ(s.szNetAlert, "SMTP:bob@example.org;NET:HOST1");
}

TEST_F(CfgDataLoad, EverySwitchKeySetsItsBitWhenNonZero) {
    const SCfgKey* switches[] = {&CfgKeys::SplashTestMemory,
                                 &CfgKeys::CheckFloppies,
                                 &CfgKeys::CheckCDRom,
                                 &CfgKeys::CheckRemovables,
                                 &CfgKeys::SkinUseLayeredWindows,
                                 &CfgKeys::UseRAS,
                                 &CfgKeys::AssumeAlwaysConnected,
                                 &CfgKeys::EnableSkins,
                                 &CfgKeys::InfectionExitApp,
                                 &CfgKeys::ShowResults,
                                 &CfgKeys::ShowSpecialTasks};
    for (const SCfgKey* key : switches) {
        // 512 is 0x200, whose low byte is zero. A load that compared with 1 or narrowed the number
        // to a byte would take it for off.
        SetProfile(key->pszSection, key->pszName, "512");
    }
    CCfgData& data = Loaded();
    for (const SCfgKey* key : switches) {
        EXPECT_TRUE(CfgIsSet(data.m_settings, *key)) << key->pszName;
    }

    for (const SCfgKey* key : switches) {
        // The zero is written out instead of deleting the key, because a missing key falls back to
        // its default, and SplashTestMemory is on by default.
        SetProfile(key->pszSection, key->pszName, "0");
    }
    CCfgData& off = Loaded();
    for (const SCfgKey* key : switches) {
        EXPECT_FALSE(CfgIsSet(off.m_settings, *key)) << key->pszName;
    }
}

TEST_F(CfgDataLoad, PerUserValuesWinOverTheirProfileFallbacks) {
    struct Case {
        std::optional<DWORD> user;
        const char* profile;
        bool expected;
    };
    // In the first two rows the stores disagree and the per-user value must win, even when it is
    // 0. In the last two it is absent, so the profile text decides.
    const Case cases[] = {
        {0u, "1", false}, {1u, "0", true}, {std::nullopt, "0", false}, {std::nullopt, "1", true}};
    for (const Case& c : cases) {
        // Clears what the previous row stored. Without this, the third row would still find the 1
        // from the second row and load as on.
        basDeleteValue(HKEY_CURRENT_USER, "ScrollResults");
        basDeleteValue(HKEY_CURRENT_USER, "ShowSpecialTasks");
        if (c.user) {
            SetUser("ScrollResults", *c.user);
            SetUser("ShowSpecialTasks", *c.user);
        }
        // The fallback for ScrollResults has a different name in the profile, ShowSplash, while
        // ShowSpecialTasks uses one name in both stores.
        SetProfile("UserInterface", "ShowSplash", c.profile);
        SetProfile("UserInterface", "ShowSpecialTasks", c.profile);
        const CFP_SETTINGS& s = Loaded().m_settings;
        const std::string label =
            (c.user ? std::to_string(*c.user) : std::string("none")) + "/" + c.profile;
        EXPECT_EQ((s.dwFlags1 & CFP_F1_SCROLL_RESULTS) != 0, c.expected) << label;
        EXPECT_EQ((s.dwFlags2 & CFP_F2_SHOW_SPECIAL_TASKS) != 0, c.expected) << label;
    }
}

TEST_F(CfgDataLoad, SoundsAreOffOnlyWithANonZeroPerUserValue) {
    EXPECT_EQ(Loaded().m_settings.dwFlags1 & CFP_F1_DISABLE_SOUNDS, 0u);
    // A stored 0 means the same as no value here, unlike the confirmation values, where mere
    // presence counts.
    SetUser("DisableSounds", 0);
    EXPECT_EQ(Loaded().m_settings.dwFlags1 & CFP_F1_DISABLE_SOUNDS, 0u);
    SetUser("DisableSounds", 3);
    EXPECT_NE(Loaded().m_settings.dwFlags1 & CFP_F1_DISABLE_SOUNDS, 0u);
}

TEST_F(CfgDataLoad, APresentConfirmationValueSwitchesItsQuestionOffWhateverItHolds) {
    SetUser("Confirm3", 0);
    SetUser("Confirm18", 12345);
    const DWORD all = (1u << CFP_CONFIRM_COUNT) - 1;
    // Confirm3 clears bit 3 although it holds 0, and Confirm18 clears bit 18. Together 0x40008 is
    // missing from the full mask.
    EXPECT_EQ(Loaded().m_settings.dwConfirm, all & ~(1u << 3) & ~(1u << 18));
}

TEST_F(CfgDataLoad, ModeWordsIgnoreLetterCase) {
    struct Case {
        const char* key;
        const char* text;
        DWORD mask;
        DWORD expected;
    };
    // Each mask isolates the bits of one setting, so leftovers of the other two keys from earlier
    // rows do not disturb the comparison. Zero under an update mask means automatic. An unknown or
    // empty update word loads as Manual, whereas an unknown proxy word sets neither proxy bit.
    const DWORD vps = CFP_F1_VPS_UPDATE_ASK | CFP_F1_VPS_UPDATE_MANUAL;
    const DWORD prog = CFP_F1_PROGRAM_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL;
    const DWORD proxy = CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP;
    const Case cases[] = {
        {"VPSUpdate", "Automatic", vps, 0},
        {"VPSUpdate", "aUtOmAtIc", vps, 0},
        {"VPSUpdate", "ASK", vps, CFP_F1_VPS_UPDATE_ASK},
        {"VPSUpdate", "manual", vps, CFP_F1_VPS_UPDATE_MANUAL},
        {"VPSUpdate", "Weekly", vps, CFP_F1_VPS_UPDATE_MANUAL},
        {"VPSUpdate", "", vps, CFP_F1_VPS_UPDATE_MANUAL},
        {"ProgramUpdate", "AUTOMATIC", prog, 0},
        {"ProgramUpdate", "ask", prog, CFP_F1_PROGRAM_UPDATE_ASK},
        {"ProgramUpdate", "MANUAL", prog, CFP_F1_PROGRAM_UPDATE_MANUAL},
        {"ProgramUpdate", "never", prog, CFP_F1_PROGRAM_UPDATE_MANUAL},
        {"ProxySettings", "AUTODETECT", proxy, CFP_F1_PROXY_AUTODETECT},
        {"ProxySettings", "http", proxy, CFP_F1_PROXY_HTTP},
        {"ProxySettings", "Socks4", proxy, 0},
        {"ProxySettings", "ftp", proxy, 0},
    };
    for (const Case& c : cases) {
        SetProfile("Common", c.key, c.text);
        EXPECT_EQ(Loaded().m_settings.dwFlags1 & c.mask, c.expected) << c.key << "=" << c.text;
    }
}

TEST_F(CfgDataLoad, AutoDeleteMinusOneIsTheOffSwitch) {
    struct Case {
        const char* text;
        bool on;
        INT number;
    };
    // Both "0" and "-1" give the number 0, so only the flag tells them apart. Other negative
    // numbers, such as -7, count as on and are kept as they are.
    const Case cases[] = {{"0", true, 0}, {"-1", false, 0}, {"30", true, 30}, {"-7", true, -7}};
    for (const Case& c : cases) {
        SetProfile("UserInterface", "AutoDelete", c.text);
        const CFP_SETTINGS& s = Loaded().m_settings;
        EXPECT_EQ((s.dwFlags1 & CFP_F1_AUTO_DELETE) != 0, c.on) << c.text;
        EXPECT_EQ(s.nAutoDelete, c.number) << c.text;
    }
}

TEST_F(CfgDataLoad, ProxyPortIsTheLeadingDecimalNumberOfItsText) {
    struct Case {
        const char* text;
        DWORD port;
    };
    // Parsing stops at the first character that does not belong to the number, so "3128 8080"
    // gives 3128. Text without a leading number gives 0, and "-1" wraps to the largest DWORD
    // because the field is unsigned.
    const Case cases[] = {{"8080abc", 8080}, {"+42", 42},         {"abc", 0},
                          {"", 0},           {"-1", 0xFFFFFFFFu}, {"3128 8080", 3128}};
    for (const Case& c : cases) {
        SetProfile("Common", "ProxyPort", c.text);
        EXPECT_EQ(Loaded().m_settings.dwProxyPort, c.port) << '"' << c.text << '"';
    }
}
} // namespace
