// Writing the settings record back: the exact texts and values, and the
// round trip through a second load.
#include "StoreFixture.h"

#include "CfgData.h"
#include "SettingKeys.h"

#include <framework/Exceptions.h>
#include <ui/Confirm.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
// Each test prepares the stores with SetUser and SetProfile, loads a CCfgData from them, changes
// its record, calls Save and reads the stores back with User and Profile. An empty optional from
// those two means that the value is absent, which the tests keep apart from an empty text or a
// zero.
class CfgDataSave : public CStoreFixture {
protected:
    // Puts a new CCfgData into m_data, which destroys the object of the previous call: references
    // from an earlier Loaded() dangle after the next one. A failed Load is only an EXPECT here,
    // because ASSERT cannot be used in a function that returns a value, so the test goes on.
    CCfgData& Loaded() {
        m_data = std::make_unique<CCfgData>(&m_params);
        EXPECT_EQ(m_data->Load(), 0u);
        return *m_data;
    }

    static std::string ConfirmName(int i) { return "Confirm" + std::to_string(i); }

    // Declared before m_data so that it is destroyed after it; the object is constructed with this
    // member's address.
    CFP_PARAMS m_params{CFP_FLAG_ENHANCED, nullptr, 0};
    std::unique_ptr<CCfgData> m_data;
};

TEST_F(CfgDataSave, UnchangedDefaultsAreWrittenAsTheseTexts) {
    // Every question switched off before, and asked again by the user: each
    // value goes. (Values another process stored after Load would stay.)
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        SetUser(ConfirmName(i).c_str(), 1);
    }
    CCfgData& data = Loaded();
    // A stored value loads as a cleared bit. Save therefore has something to remove once the bits
    // are set below.
    ASSERT_EQ(data.m_settings.dwConfirm, 0u);
    // One bit for each question, starting at bit 0: a count of 19 would give 0x7FFFF. The shift
    // needs the count to stay below 32.
    data.m_settings.dwConfirm = (1u << CFP_CONFIRM_COUNT) - 1;
    ASSERT_EQ(data.Save(), 0u);

    struct Expected {
        const char* section;
        const char* key;
        const char* text;
    };
    // An empty text here means the key must exist with an empty value; a key that was never
    // written gives nullopt and fails the comparison. AutoDelete is "-1" because its switch is off
    // by default.
    const Expected expected[] = {
        {"Languages", "Engine", "1033"},
        {"UserInterface", "SplashTestMemory", "1"},
        {"PELD", "CheckFloppies", "0"},
        {"PELD", "CheckCDRom", "0"},
        {"PELD", "CheckRemovables", "0"},
        {"UserInterface", "ShowSpecialTasks", "0"},
        {"Common", "Exclude", ""},
        {"Simple", "SkinUseLayeredWindows", "0"},
        {"Common", "VPSUpdate", "Automatic"},
        {"Common", "ProgramUpdate", "Ask"},
        {"Common", "LoggingLevel", "5"},
        {"Common", "NetAlert", ""},
        {"Common", "ProxySettings", "Autodetect"},
        {"Common", "ProxyAddress", ""},
        {"Common", "ProxyPort", "0"},
        {"Communication", "MaximumSendSize", "1024"},
        {"InetWD", "UseRAS", "0"},
        {"InetWD", "AssumeAlwaysConnected", "0"},
        {"Quick", "EnableSkins", "0"},
        {"Quick", "InfectionExitApp", "0"},
        {"Quick", "ShowResults", "0"},
        {"UserInterface", "AutoDelete", "-1"},
        {"Communication", "SMTPServer", ""},
        {"Communication", "SMTPFrom", ""},
        {"Communication", "SMTPPort", "25"},
        {"Communication", "SMTPUserName", ""},
        {"Communication", "SMTPUserPassword", ""},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(Profile(e.section, e.key), std::optional<std::string>(e.text))
            << e.section << "/" << e.key;
    }
    // The fallback of ScrollResults is read, never written.
    EXPECT_EQ(Profile("UserInterface", "ShowSplash"), std::nullopt);
    EXPECT_EQ(User("ScrollResults"), std::optional<DWORD>(1));
    EXPECT_EQ(User("DisableSounds"), std::optional<DWORD>(0));
    // This flag goes to the profile, as the table above expects, so Save must not create a
    // per-user value for it.
    EXPECT_EQ(User("ShowSpecialTasks"), std::nullopt);
    // A question that is asked has no stored value at all, so the ones set at the start must be
    // deleted, not overwritten.
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        EXPECT_EQ(User(ConfirmName(i).c_str()), std::nullopt) << i;
    }
}

TEST_F(CfgDataSave, ChangedRecordSurvivesASaveAndAReload) {
    CCfgData& data = Loaded();
    CFP_SETTINGS& s = *data.m_pSettings;
    s.wEngine = 1031;
    std::snprintf(s.szSMTPServer, sizeof(s.szSMTPServer), "smtp.example.org");
    std::snprintf(s.szSMTPUserName, sizeof(s.szSMTPUserName), "carol");
    std::snprintf(s.szSMTPUserPassword, sizeof(s.szSMTPUserPassword), "pa ss");
    s.dwSMTPPort = 465;
    std::snprintf(s.szExclude, sizeof(s.szExclude), "/tmp/*;/var/cache/*");
    std::snprintf(s.szNetAlert, sizeof(s.szNetAlert), "NET:HOST2");
    std::snprintf(s.szProxyAddress, sizeof(s.szProxyAddress), "10.0.0.1");
    s.dwProxyPort = 3128;
    s.dwMaximumSendSize = 4096;
    // The two update modes get different words, Ask and Manual, so that mixing them up would show.
    // CFP_F1_AUTO_DELETE has to be among the bits, or the 14 set below would be saved as -1.
    s.dwFlags1 = CFP_F1_VPS_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL | CFP_F1_DISABLE_SOUNDS |
                 CFP_F1_PROXY_HTTP | CFP_F1_CHECK_CDROM | CFP_F1_USE_RAS |
                 CFP_F1_QUICK_SHOW_RESULTS | CFP_F1_AUTO_DELETE;
    s.nAutoDelete = 14;
    s.dwFlags2 = CFP_F2_SHOW_SPECIAL_TASKS;
    s.dwFlags3 = CFP_F3_SKIN_USE_LAYERED_WINDOWS;
    // The largest DWORD checks that the level is written and read as unsigned: a signed conversion
    // would store -1 instead of 4294967295.
    data.m_dwLoggingLevel = 0xFFFFFFFFu;
    ASSERT_EQ(data.Save(), 0u);

    EXPECT_EQ(Profile("Languages", "Engine"), "1031");
    // The text is the flag's bit value, not 1 as for ShowSpecialTasks below. The reload has to
    // turn 512 back into the same flag, which the dwFlags3 comparison checks.
    EXPECT_EQ(Profile("Simple", "SkinUseLayeredWindows"), "512");
    EXPECT_EQ(Profile("Common", "LoggingLevel"), "4294967295");
    EXPECT_EQ(Profile("Common", "ProxySettings"), "HTTP");
    EXPECT_EQ(Profile("UserInterface", "AutoDelete"), "14");
    EXPECT_EQ(Profile("UserInterface", "ShowSpecialTasks"), "1");
    EXPECT_EQ(User("DisableSounds"), std::optional<DWORD>(1));
    EXPECT_EQ(User("ScrollResults"), std::optional<DWORD>(0));

    // Copied before the reload, because Loaded() destroys the object that s and data refer to.
    // Neither may be used after that call.
    const CFP_SETTINGS saved = s;
    const DWORD savedLevel = data.m_dwLoggingLevel;
    const CFP_SETTINGS& r = Loaded().m_settings;
    EXPECT_EQ(r.wEngine, saved.wEngine);
    EXPECT_STREQ(r.szSMTPServer, saved.szSMTPServer);
    EXPECT_STREQ(r.szSMTPUserName, saved.szSMTPUserName);
    EXPECT_STREQ(r.szSMTPUserPassword, saved.szSMTPUserPassword);
    EXPECT_EQ(r.dwSMTPPort, saved.dwSMTPPort);
    EXPECT_STREQ(r.szExclude, saved.szExclude);
    EXPECT_STREQ(r.szNetAlert, saved.szNetAlert);
    EXPECT_STREQ(r.szProxyAddress, saved.szProxyAddress);
    EXPECT_EQ(r.dwProxyPort, saved.dwProxyPort);
    EXPECT_EQ(r.dwMaximumSendSize, saved.dwMaximumSendSize);
    EXPECT_EQ(r.dwFlags1, saved.dwFlags1);
    EXPECT_EQ(r.nAutoDelete, saved.nAutoDelete);
    EXPECT_EQ(r.dwFlags2, saved.dwFlags2);
    EXPECT_EQ(r.dwFlags3, saved.dwFlags3);
    EXPECT_EQ(m_data->m_dwLoggingLevel, savedLevel);
}

TEST_F(CfgDataSave, ModeBitsAreWrittenAsTheirWords) {
    struct Case {
        DWORD flags;
        const char* vps;
        const char* program;
        const char* proxy;
    };
    // No bit set is a mode of its own: flags of 0 must give Automatic twice and Socks4, not
    // missing or empty values.
    const Case cases[] = {
        {0, "Automatic", "Automatic", "Socks4"},
        {CFP_F1_VPS_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_ASK | CFP_F1_PROXY_HTTP, "Ask", "Ask",
         "HTTP"},
        {CFP_F1_VPS_UPDATE_MANUAL | CFP_F1_PROGRAM_UPDATE_MANUAL | CFP_F1_PROXY_AUTODETECT,
         "Manual", "Manual", "Autodetect"},
        // Both bits of a mode: not exactly "Ask", so "Manual"; Autodetect wins over HTTP.
        {CFP_F1_VPS_UPDATE_ASK | CFP_F1_VPS_UPDATE_MANUAL | CFP_F1_PROGRAM_UPDATE_ASK |
             CFP_F1_PROGRAM_UPDATE_MANUAL | CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP,
         "Manual", "Manual", "Autodetect"},
    };
    for (const Case& c : cases) {
        // Each round loads what the round before it saved, then replaces the whole flag word, so
        // no mode bit of the earlier case is left over.
        CCfgData& data = Loaded();
        data.m_settings.dwFlags1 = c.flags;
        ASSERT_EQ(data.Save(), 0u);
        EXPECT_EQ(Profile("Common", "VPSUpdate"), c.vps) << std::hex << c.flags;
        EXPECT_EQ(Profile("Common", "ProgramUpdate"), c.program) << std::hex << c.flags;
        EXPECT_EQ(Profile("Common", "ProxySettings"), c.proxy) << std::hex << c.flags;
    }
}

// The record holds only mode bits, not the word that was read, so Save replaces an odd spelling
// even when nobody changed the setting. "Weekly" shows that a word matching no mode ends as
// Manual.
TEST_F(CfgDataSave, UnknownModeWordsComeBackAsManual) {
    for (const char* word : {"manual", "MANUAL", "Weekly"}) {
        SetProfile("Common", "VPSUpdate", word);
        SetProfile("Common", "ProgramUpdate", word);
        ASSERT_EQ(Loaded().Save(), 0u);
        EXPECT_EQ(Profile("Common", "VPSUpdate"), "Manual") << word;
        EXPECT_EQ(Profile("Common", "ProgramUpdate"), "Manual") << word;
    }
    // Shows that letter case is ignored: if "ASK" were taken as an unknown word, it would come
    // back as "Manual", just as "Weekly" does.
    SetProfile("Common", "VPSUpdate", "ASK");
    ASSERT_EQ(Loaded().Save(), 0u);
    EXPECT_EQ(Profile("Common", "VPSUpdate"), "Ask");
}

// Load prefers the per-user 1 to the profile's 0, while Save writes only the profile. Clearing the
// flag therefore does not last as long as the per-user value exists: the final load sets it again.
TEST_F(CfgDataSave, ShowSpecialTasksIsReadPerUserButWrittenToTheProfile) {
    SetUser("ShowSpecialTasks", 1);
    SetProfile("UserInterface", "ShowSpecialTasks", "0");
    CCfgData& data = Loaded();
    ASSERT_NE(data.m_settings.dwFlags2 & CFP_F2_SHOW_SPECIAL_TASKS, 0u);
    data.m_settings.dwFlags2 = 0;
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(Profile("UserInterface", "ShowSpecialTasks"), "0");
    EXPECT_EQ(User("ShowSpecialTasks"), std::optional<DWORD>(1));
    EXPECT_NE(Loaded().m_settings.dwFlags2 & CFP_F2_SHOW_SPECIAL_TASKS, 0u);
}

// ShowSplash stands in only when ScrollResults is absent. A stored 0 is a value too; if Load took
// it for a missing one, the profile's 1 would be loaded and saved over it.
TEST_F(CfgDataSave, PerUserScrollResultsZeroSurvivesAProfileShowSplashOfOne) {
    SetUser("ScrollResults", 0);
    SetProfile("UserInterface", "ShowSplash", "1");
    ASSERT_EQ(Loaded().Save(), 0u);
    EXPECT_EQ(User("ScrollResults"), std::optional<DWORD>(0));
    EXPECT_EQ(Profile("UserInterface", "ShowSplash"), "1");
}

TEST_F(CfgDataSave, SwitchedOffQuestionsStoreTheTablesAnswer) {
    CCfgData& data = Loaded();
    data.m_settings.dwConfirm = 0;
    ASSERT_EQ(data.Save(), 0u);
    // 0 skip, 1 do it, 2 move to the chest.
    const DWORD answers[CFP_CONFIRM_COUNT] = {1, 1, 1, 1, 2, 0, 1, 1, 0, 1,
                                              1, 1, 1, 1, 1, 1, 0, 1, 1};
    // The answers are checked against the store and against g_uiConfirm, so changing the table
    // alone fails here as well. Question 4, for example, must store 2 and question 5 must store 0.
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        EXPECT_EQ(User(ConfirmName(i).c_str()), std::optional<DWORD>(answers[i])) << i;
        EXPECT_EQ(g_uiConfirm[i].dwOffValue, answers[i]) << i;
    }
    // Turned back on, the questions are asked again.
    EXPECT_EQ(Loaded().m_settings.dwConfirm, 0u);
    // Goes through m_data because the Loaded() call above has already destroyed the object behind
    // data. That load also showed that a stored 0 counts as switched off: the bit depends on the
    // value being there, not on its number.
    m_data->m_settings.dwConfirm = (1u << CFP_CONFIRM_COUNT) - 1;
    ASSERT_EQ(m_data->Save(), 0u);
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        EXPECT_EQ(User(ConfirmName(i).c_str()), std::nullopt) << i;
    }
}

// Any stored number switches the question off, even 77, which no answer uses. Save then replaces
// it with the table's answer, while the neighbour without a value stays without one.
TEST_F(CfgDataSave, OneQuestionTogglesOnlyItsOwnValue) {
    SetUser("Confirm3", 77);
    CCfgData& data = Loaded();
    ASSERT_EQ(data.m_settings.dwConfirm & (1u << 3), 0u);
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(User("Confirm3"), std::optional<DWORD>(g_uiConfirm[3].dwOffValue));
    EXPECT_EQ(User("Confirm2"), std::nullopt);

    // The change is made in the new object that m_data now owns, so the Save below must use m_data
    // and not data.
    Loaded().m_settings.dwConfirm |= 1u << 3;
    ASSERT_EQ(m_data->Save(), 0u);
    EXPECT_EQ(User("Confirm3"), std::nullopt);
}

TEST_F(CfgDataSave, AutoDeleteIsItsNumberOnlyWhileTheSwitchIsOn) {
    struct Case {
        const char* stored;
        const char* written;
    };
    // 0 and -1 must stay apart: "0" loads with the switch on and the number 0, while "-1" is the
    // text for off.
    const Case cases[] = {{"0", "0"}, {"-1", "-1"}, {"45", "45"}};
    for (const Case& c : cases) {
        SetProfile("UserInterface", "AutoDelete", c.stored);
        ASSERT_EQ(Loaded().Save(), 0u);
        EXPECT_EQ(Profile("UserInterface", "AutoDelete"), c.written) << c.stored;
    }
    // Loads the 45 left by the last case, so the switch starts on. With the bit cleared, the 9 in
    // the record is ignored and "-1" is written.
    CCfgData& data = Loaded();
    data.m_settings.nAutoDelete = 9;
    data.m_settings.dwFlags1 &= ~CFP_F1_AUTO_DELETE;
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(Profile("UserInterface", "AutoDelete"), "-1");
}

// Load takes the leading digits, so "8080abc" becomes 8080. Save writes the number back and the
// trailing letters are lost, although the record was not changed.
TEST_F(CfgDataSave, ProxyPortIsSavedAsItsNumberAlone) {
    SetProfile("Common", "ProxyPort", "8080abc");
    CCfgData& data = Loaded();
    EXPECT_EQ(data.m_settings.dwProxyPort, 8080u);
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(Profile("Common", "ProxyPort"), "8080");
}
// Save reports this failure by an exception, not by its return value, so the lock has to be
// released while the stack unwinds. Values written before the failing step stay stored; they are
// not rolled back.
TEST_F(CfgDataSave, ReportStoreFailureRaisesAfterTheProxyAndReleasesTheLock) {
    // Caller flag 0x2 without a loaded report storage: storing the report fails.
    const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
    CCfgData data(&params);
    data.m_settings.dwProxyPort = 8081;
    // Stays 0 if Save returns normally, so a missing exception fails the comparison below.
    DWORD raised = 0;
    try {
        data.Save();
    } catch (const CCodeException& e) {
        raised = e.m_dwCode;
    }
    EXPECT_EQ(raised, CFP_E_FAILED);
    EXPECT_TRUE(data.Lock()) << "Save kept the lock after raising";
    data.Unlock();
    EXPECT_EQ(Profile("Common", "ProxyPort"), "8081");
    EXPECT_EQ(User("DisableSounds"), std::optional<DWORD>(0));
    // Nothing after the report settings is written.
    EXPECT_EQ(Profile("Communication", "MaximumSendSize"), std::nullopt);
    EXPECT_EQ(Profile("UserInterface", "AutoDelete"), std::nullopt);
    EXPECT_EQ(Profile("Communication", "SMTPPort"), std::nullopt);
}
} // namespace
