// The proxy page, built through the factory with template 256 (no row of the
// page table asks for it) into the running dialog: its enabling, its radio
// groups and what OK writes.
#include "PagesFixture.h"

#include <cfgp/CfgResource.h>

#include <cstring>

namespace {

const UINT kProxy = IDD_PAGE_PROXY;
const UINT kSomeLabel = IDS_PAGE_UPDATE;

class ProxyPageTest : public PagesFixture {
protected:
    void Load(DWORD dwProxyBits, const char* pszAddress, DWORD dwPort) {
        LoadSettings(0x1);
        CFP_SETTINGS& s = m_pData->m_settings;
        // Both proxy bits are cleared before the wanted ones are set, so the result does not
        // depend on the loaded settings, and the other flags keep their values.
        s.dwFlags1 = (s.dwFlags1 & ~(CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP)) | dwProxyBits;
        std::strcpy(s.szProxyAddress, pszAddress);
        s.dwProxyPort = dwPort;
    }
    // Builds the page in the dialog and shows it.
    void AddProxyPage(CAutomation& am) {
        // Windows belong to the UI thread, while the driver runs beside it, so the page is created
        // over there.
        OnUiThread(am, [&] {
            CCfgPage* pPage = m_pDlg->CreatePage(kProxy, kSomeLabel, 0);
            ASSERT_NE(pPage, nullptr);
            EXPECT_STREQ(pPage->GetRuntimeClass()->m_lpszClassName, "CTabProxy");
        });
        ShowPage(am, kProxy);
    }
    // Covers the address, the port and both type buttons, which are expected to switch together.
    void ExpectManualEnabled(CAutomation& am, bool bEnabled) {
        for (int id : {IDC_PROXY_ADDRESS, IDC_PROXY_PORT, IDC_PROXY_HTTP, IDC_PROXY_SOCKS4})
            EXPECT_TRUE(am.ExpectEnabled(id, bEnabled)) << id;
    }
};

TEST_F(ProxyPageTest, AutodetectDisablesTheManualControlsAndOkKeepsTheRest) {
    // Both bits are set at once, so the page has to show the automatic choice and still remember
    // HTTP as the type.
    Load(CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP, "proxy.example.com", 3128);
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        AddProxyPage(am);
        EXPECT_TRUE(am.ExpectChecked(IDC_PROXY_AUTO));
        EXPECT_TRUE(am.ExpectChecked(IDC_PROXY_MANUAL, false));
        EXPECT_TRUE(am.ExpectChecked(IDC_PROXY_HTTP))
            << "the type shows bit 0x100 also when automatic";
        EXPECT_TRUE(am.ExpectText(IDC_PROXY_ADDRESS, "proxy.example.com"));
        EXPECT_TRUE(am.ExpectText(IDC_PROXY_PORT, "3128"));
        ExpectManualEnabled(am, false);
        // Typed by hand, then automatic again: OK stops after setting 0x80.
        EXPECT_TRUE(am.Click(IDC_PROXY_MANUAL));
        ExpectManualEnabled(am, true);
        EXPECT_TRUE(am.Click(IDC_PROXY_SOCKS4));
        EXPECT_TRUE(am.Type(IDC_PROXY_ADDRESS, "other.example.com"));
        EXPECT_TRUE(am.Type(IDC_PROXY_PORT, "1"));
        EXPECT_TRUE(am.Click(IDC_PROXY_AUTO));
        ExpectManualEnabled(am, false);
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    const CFP_SETTINGS& s = m_pData->m_settings;
    // The SOCKS4 click and the typed address and port are dropped: HTTP, proxy.example.com and
    // 3128 are what was loaded. A page that wrote its controls in automatic mode too would store
    // other.example.com and port 1.
    EXPECT_EQ(s.dwFlags1 & (CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP),
              CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP);
    EXPECT_STREQ(s.szProxyAddress, "proxy.example.com");
    EXPECT_EQ(s.dwProxyPort, 3128u);
}

TEST_F(ProxyPageTest, ManualHttpIsShownAndStoredUnchanged) {
    Load(CFP_F1_PROXY_HTTP, "10.0.0.8", 8080);
    RunDialog([&](CAutomation& am) {
        AddProxyPage(am);
        EXPECT_TRUE(am.ExpectChecked(IDC_PROXY_MANUAL));
        EXPECT_TRUE(am.ExpectChecked(IDC_PROXY_HTTP));
        EXPECT_TRUE(am.ExpectChecked(IDC_PROXY_SOCKS4, false));
        ExpectManualEnabled(am, true);
        EXPECT_TRUE(am.ExpectText(IDC_PROXY_ADDRESS, "10.0.0.8"));
        EXPECT_TRUE(am.ExpectText(IDC_PROXY_PORT, "8080"));
        EXPECT_TRUE(am.Click(IDOK));
    });
    const CFP_SETTINGS& s = m_pData->m_settings;
    // Opening the page and pressing OK must be a round trip, with neither bit gained nor lost.
    EXPECT_EQ(s.dwFlags1 & (CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP), CFP_F1_PROXY_HTTP);
    EXPECT_STREQ(s.szProxyAddress, "10.0.0.8");
    EXPECT_EQ(s.dwProxyPort, 8080u);
}

TEST_F(ProxyPageTest, ManualSocksWithANineDigitPort) {
    Load(CFP_F1_PROXY_AUTODETECT, "", 0);
    RunDialog([&](CAutomation& am) {
        AddProxyPage(am);
        EXPECT_TRUE(am.ExpectChecked(IDC_PROXY_SOCKS4)) << "bit 0x100 clear: SOCKS4";
        // Manual has to be chosen first, because the type buttons and the fields are disabled
        // while the automatic choice is on.
        EXPECT_TRUE(am.Click(IDC_PROXY_MANUAL));
        EXPECT_TRUE(am.Click(IDC_PROXY_HTTP));
        // HTTP is chosen and then left again, so the HTTP bit must follow the last click.
        EXPECT_TRUE(am.Click(IDC_PROXY_SOCKS4));
        EXPECT_TRUE(am.Type(IDC_PROXY_ADDRESS, "socks.example.net"));
        EXPECT_TRUE(am.Type(IDC_PROXY_PORT, "1234567890"));
        EXPECT_TRUE(am.Click(IDOK));
    });
    const CFP_SETTINGS& s = m_pData->m_settings;
    // Manual SOCKS4 has no bit of its own; it is the state in which both bits are clear.
    EXPECT_EQ(s.dwFlags1 & (CFP_F1_PROXY_AUTODETECT | CFP_F1_PROXY_HTTP), 0u);
    EXPECT_STREQ(s.szProxyAddress, "socks.example.net");
    // Ten digits were typed and the last, 0, is ignored. Nine digits give at most 999999999, which
    // fits a DWORD, while ten could exceed its limit of 4294967295.
    EXPECT_EQ(s.dwProxyPort, 123456789u) << "read from the first nine digits";
}

TEST_F(ProxyPageTest, APortWithoutDigitsStoresZero) {
    Load(CFP_F1_PROXY_HTTP, "p", 80);
    RunDialog([&](CAutomation& am) {
        AddProxyPage(am);
        EXPECT_TRUE(am.Type(IDC_PROXY_PORT, "abc"));
        EXPECT_TRUE(am.Click(IDOK));
    });
    // The loaded port was 80, so 0 shows that the text was read as a number and the old value was
    // not kept.
    EXPECT_EQ(m_pData->m_settings.dwProxyPort, 0u);
    // The odd port text does not disturb the proxy type.
    EXPECT_NE(m_pData->m_settings.dwFlags1 & CFP_F1_PROXY_HTTP, 0u);
}

} // namespace
