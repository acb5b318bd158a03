// The alerts page when memory runs out in Update: whichever allocation fails,
// while it builds the entries or waits for the access lock, Update ends with
// 8, the record keeps the list as loaded and the lock is free again; the
// first run with enough memory writes it.
//
// This executable replaces the global allocation functions (FailingAllocator.h).
// Only the thread that arms a failure is counted, so the dialog's driver thread
// and Qt's own threads allocate as usual while the UI thread runs Update.
#include "FailingAllocator.h"
#include "PagesFixture.h"

#include <NetAlert.h>

#include <cfgp/CfgResource.h>

#include <string>

namespace {

class NetAlertMemoryTest : public PagesFixture {};

TEST_F(NetAlertMemoryTest, AFailedAllocationInUpdateGivesEightAndWritesNothing) {
    m_product.WriteProfile("[Common]\nNetAlert=SMTP:ops@example.com;WINPOPUP:PC07;"
                           "PRNT:a printer queue with a name longer than a short string\n");
    LoadSettings(0x1);
    const std::string loaded = m_pData->m_settings.szNetAlert;
    int nFailures = 0;
    DWORD dwLast = 0;
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_NETALERT);
        OnUiThread(am, [&] {
            auto* pPage = dynamic_cast<CNetAlert*>(m_pDlg->m_pCurPage);
            ASSERT_NE(pPage, nullptr);
            pPage->m_strMAPIProfile = "Default";
            for (long n = 0; n < 1000; ++n) {
                t_nAllowed = n;
                dwLast = pPage->Update();
                const bool bFailed = t_nAllowed < 0;
                t_nAllowed = -1;
                if (!bFailed)
                    break;
                ++nFailures;
                EXPECT_EQ(dwLast, 8u) << "allocation " << n;
                EXPECT_EQ(std::string(m_pData->m_settings.szNetAlert), loaded) << n;
            }
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_GT(nFailures, 0);
    EXPECT_EQ(dwLast, 0u);
    const std::string written = m_pData->m_settings.szNetAlert;
    EXPECT_EQ(written.rfind("WINPOPUP:PC07;SMTP:ops@example.com;PRNT:a printer queue", 0), 0u)
        << written;
    EXPECT_NE(written.find(";MAPIPROFILE:Default&"), std::string::npos) << written;
}

} // namespace
