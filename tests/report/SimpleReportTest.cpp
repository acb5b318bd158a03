// The report page in the test's own process: what the factory builds, and a
// record with both format bits set, which no stored report object can give.
#include "PagesFixture.h"

#include <PageRegistry.h>
#include <cfgp/CfgResource.h>

#include <cstring>

namespace {

// Tests the report page inside the test process, where the settings record can be set and
// inspected directly. One test builds the page through its registered factory and checks its
// constants; the other prepares a flag combination, drives the dialog with the automation and
// compares the record after OK. LoadSettings must come first, as both use m_pData.
class SimpleReportTest : public PagesFixture {};

TEST_F(SimpleReportTest, ConstantsAndRunTimeClass) {
    LoadSettings(0x2);
    PFN_NEW_PAGE pfnNew = FindPageClass(IDD_PAGE_REPORT);
    ASSERT_NE(pfnNew, nullptr);
    CCfgPage* pPage = pfnNew(m_pData.get(), nullptr);
    EXPECT_STREQ(pPage->GetRuntimeClass()->m_lpszClassName, "CSimpleReport");
    EXPECT_EQ(pPage->m_nTemplateID, static_cast<UINT>(IDD_PAGE_REPORT));
    EXPECT_EQ(pPage->m_nImage, 20);
    EXPECT_EQ(pPage->m_nHelpID, 0x20008u);
    // The page was never given to a dialog, so the test frees it.
    delete pPage;
}

TEST_F(SimpleReportTest, BothFormatBitsShowNoFormatAndOkClearsOnlyThem) {
    LoadSettings(0x2);
    CFP_SETTINGS& s = m_pData->m_settings;
    const DWORD kKept = CFP_F3_RECORD_START | CFP_F3_RECORD_OK | CFP_F3_OVERWRITE_REPORT;
    // Clears the report bits first, so that only the chosen ones are set whatever was loaded.
    s.dwFlags3 = (s.dwFlags3 & ~(CFP_F3_REPORT_TXT | CFP_F3_REPORT_XML | CFP_F3_RECORD_ALL |
                                 CFP_F3_OVERWRITE_REPORT)) |
                 CFP_F3_REPORT_TXT | CFP_F3_REPORT_XML | kKept;
    std::strcpy(s.szReportName, "/srv/reports/scan.rpt");
    const DWORD loaded = s.dwFlags3;
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_REPORT);
        EXPECT_TRUE(am.ExpectChecked(IDC_REPORT_ON, false));
        EXPECT_TRUE(am.ExpectChecked(IDC_REPORT_TXT, false));
        EXPECT_TRUE(am.ExpectChecked(IDC_REPORT_XML, false));
        EXPECT_TRUE(am.ExpectChecked(IDC_REPORT_START));
        EXPECT_TRUE(am.ExpectChecked(IDC_REPORT_OVERWRITE));
        // Start stays ticked but greyed, because no format counts as report off.
        EXPECT_TRUE(am.ExpectEnabled(IDC_REPORT_START, false));
        EXPECT_TRUE(am.ExpectText(IDC_REPORT_NAME, "/srv/reports/scan.rpt"));
        EXPECT_TRUE(am.Click(IDOK));
    });
    // Every other flag, including the disabled boxes, must come through OK unchanged.
    EXPECT_EQ(s.dwFlags3, loaded & ~(CFP_F3_REPORT_TXT | CFP_F3_REPORT_XML));
    EXPECT_STREQ(s.szReportName, "/srv/reports/scan.rpt");
}

} // namespace
