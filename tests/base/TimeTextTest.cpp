// Time texts: a real time in the user's time zone and locale, and the word of
// the interface language for the time 0.
#include "StoreEnv.h"

#include <base/BaseStringIds.h>
#include <base/kivBase.h>
#include <win32/ResourceModule.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope and brings the old value back.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
        tzset();
    }
    ~CScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
        tzset();
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class TimeText : public ::testing::Test {
protected:
    CStoreEnv m_env;
    CScopedEnv m_zone{"TZ", "UTC"};
    CScopedEnv m_locale{"LC_ALL", "C"};

    static std::string Text(DWORD dwTime, DWORD* pCode = nullptr) {
        char szText[260] = "junk";
        const DWORD code = basTime2String(szText, sizeof szText, dwTime, 0);
        if (pCode != nullptr)
            *pCode = code;
        return szText;
    }
    void WriteLanguage(int nLanguage, const std::string& never) {
        res::ModuleData data;
        data.strings = {{IDS_BAS_NEVER, never}};
        const std::vector<BYTE> bytes = res::WriteModule(data);
        const fs::path folder = m_env.Home() / "Lang" / std::to_string(nLanguage);
        fs::create_directories(folder);
        CStoreEnv::WriteFile(folder / "Lang.dll", std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(TimeText, ARealTimeInTheZoneAndLocaleOfTheUser) {
    // 2024-01-02 03:04:05 UTC
    const DWORD dwTime = 1704164645;
    DWORD code = 1;
    EXPECT_EQ(Text(dwTime, &code), "01/02/24 03:04:05");
    EXPECT_EQ(code, 0u);
    {
        CScopedEnv zone("TZ", "EST5");
        EXPECT_EQ(Text(dwTime), "01/01/24 22:04:05");
    }
    // The last time a 32-bit unsigned count holds.
    EXPECT_EQ(Text(0xFFFFFFFFu), "02/07/06 06:28:15");
    // An environment naming a locale the system lacks gives the plain one.
    CScopedEnv missing("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(Text(dwTime), "01/02/24 03:04:05");
}

TEST_F(TimeText, NeverIsTheInterfaceLanguagesWord) {
    // No language module at all: the English word.
    EXPECT_EQ(Text(0), "Never");
    WriteLanguage(1033, "never (en)");
    WriteLanguage(1031, "nie (de)");
    EXPECT_EQ(Text(0), "never (en)") << "no Engine: English";
    CStoreEnv::WriteFile(m_env.Profile(), "[Languages]\nEngine=1031\n");
    EXPECT_EQ(Text(0), "nie (de)");
    // A language without a module falls back to English, as the UI library does.
    CStoreEnv::WriteFile(m_env.Profile(), "[Languages]\nEngine=1036\n");
    EXPECT_EQ(Text(0), "never (en)");
}

// The shipped modules have the word in all three languages.
TEST_F(TimeText, ShippedLanguagesSayNever) {
    struct {
        int nLanguage;
        const char* relative; // in the demo folder
        const char* expected;
    } cases[] = {
        {1033, "Lang/1033/Lang.dll", "Never"},
        {1031, "Lang/1031/Lang.dll", "Nie"},
        {1036, "Setup/Packages/1036/Lang.dll", "Jamais"},
    };
    for (const auto& c : cases) {
        const fs::path folder = m_env.Home() / "Lang" / std::to_string(c.nLanguage);
        fs::create_directories(folder);
        fs::copy_file(fs::path(CFGP_DEMO_DIR) / c.relative, folder / "Lang.dll",
                      fs::copy_options::overwrite_existing);
        CStoreEnv::WriteFile(m_env.Profile(),
                             "[Languages]\nEngine=" + std::to_string(c.nLanguage) + "\n");
        EXPECT_EQ(Text(0), c.expected) << c.nLanguage;
    }
}

TEST_F(TimeText, SmallBuffersAreCutAndSaySo) {
    char szText[6] = "junk";
    EXPECT_EQ(basTime2String(szText, sizeof szText, 1704164645, 0), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(szText, "01/02");
    EXPECT_EQ(basTime2String(nullptr, 10, 0, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basTime2String(szText, 0, 0, 0), ERROR_INVALID_PARAMETER);
}

} // namespace
