// The setup interface's proxy dialog writes the three proxy keys while the
// configuration dialog is open, as the update details dialog opens it (a
// worker of the same process): a later OK of the configuration dialog keeps
// what the proxy dialog stored, unless the user changed the proxy fields of
// the record too.
#include "SetifaceTestSupport.h"

#include "CfgData.h"

#include <setiface/SetifaceIds.h>
#include <setiface/setiface.h>

#include <base/Stores.h>
#include <base/kivBase.h>
#include <framework/Automation.h>

#include <cstdio>

namespace {
std::string Proxy(const char* key) {
    std::string value;
    return basGetProfileValue("Common", key, value) == 0 ? value : "(absent)";
}

class ProxyDialogSave : public SetifaceTest {
protected:
    void SetUp() override {
        SetifaceTest::SetUp();
        for (auto [key, value] :
             {std::pair{"ProxySettings", "Autodetect"}, std::pair{"ProxyAddress", "old.example"},
              std::pair{"ProxyPort", "3128"}}) {
            ASSERT_EQ(basWriteProfileStringA("Common", key, value), 0u);
        }
    }

    // The proxy dialog, set to HTTP through 10.0.0.8:8080 and closed with OK.
    static void SetProxyInTheDialog() {
        const DWORD code = CallWithDialog(
            IDD_SETIFACE_PROXY,
            []() -> DWORD {
                CSetifaceModule module;
                auto show = module.Proc<PFN_SETIFACE_SET_PROXY_DIALOG>("setifaceSetProxyDialog");
                return show != nullptr ? show(nullptr, 0) : 0xDEADBEEF;
            },
            [](CAutomation& am) {
                EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_MANUAL));
                EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_HTTP));
                EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_ADDRESS, "10.0.0.8"));
                EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_PORT, "8080"));
                EXPECT_TRUE(am.Click(IDOK));
            });
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(Proxy("ProxySettings"), "HTTP");
    }

    CFP_PARAMS m_params{CFP_FLAG_ENHANCED, nullptr, 0};
};

TEST_F(ProxyDialogSave, WhatTheProxyDialogStoredSurvivesTheConfigurationDialogsOk) {
    CCfgData data(&m_params);
    ASSERT_EQ(data.Load(), 0u);
    SetProxyInTheDialog();
    // OK of the configuration dialog, where the user changed another setting.
    data.m_settings.dwSMTPPort = 465;
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(Proxy("ProxySettings"), "HTTP");
    EXPECT_EQ(Proxy("ProxyAddress"), "10.0.0.8");
    EXPECT_EQ(Proxy("ProxyPort"), "8080");
    std::string port;
    ASSERT_EQ(basGetProfileValue("Communication", "SMTPPort", port), 0u);
    EXPECT_EQ(port, "465");
}

TEST_F(ProxyDialogSave, ProxyFieldsTheUserChangedInTheRecordWin) {
    CCfgData data(&m_params);
    ASSERT_EQ(data.Load(), 0u);
    SetProxyInTheDialog();
    // The proxy page of the record changed the address and the port only.
    std::snprintf(data.m_settings.szProxyAddress, CFP_TEXT_SIZE, "page.example");
    data.m_settings.dwProxyPort = 1080;
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(Proxy("ProxySettings"), "HTTP");
    EXPECT_EQ(Proxy("ProxyAddress"), "page.example");
    EXPECT_EQ(Proxy("ProxyPort"), "1080");
}
} // namespace
