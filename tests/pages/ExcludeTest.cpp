// The exclusions page in the test's own process: what the factory builds and
// what OK does when another process holds the access lock (every page that
// locks waits its 1000 ms, so this takes a few seconds).
#include "LockHolder.h"
#include "PagesFixture.h"

#include <PageRegistry.h>
#include <cfgp/CfgResource.h>

#include <cstring>

namespace {

class ExcludeTest : public PagesFixture {};

TEST_F(ExcludeTest, ConstantsAndRunTimeClass) {
    LoadSettings(0x1);
    PFN_NEW_PAGE pfnNew = FindPageClass(IDD_PAGE_EXCLUDE);
    ASSERT_NE(pfnNew, nullptr);
    CCfgPage* pPage = pfnNew(m_pData.get(), nullptr);
    // No run-time class of its own: the nearest is the UI library's.
    EXPECT_STREQ(pPage->GetRuntimeClass()->m_lpszClassName, "CCfgTab");
    EXPECT_EQ(pPage->m_nTemplateID, static_cast<UINT>(IDD_PAGE_EXCLUDE));
    EXPECT_EQ(pPage->m_nImage, 18);
    EXPECT_EQ(pPage->m_nHelpID, 0x10005u);
    delete pPage;
}

TEST_F(ExcludeTest, LockHeldAtOkLeavesTheListAsLoaded) {
    m_product.WriteProfile("[Common]\nExclude=a;b\n");
    LoadSettings(0x1);
    CLockHolder holder;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_EXCLUDE);
        EXPECT_TRUE(am.SelectListItems(IDC_EXCLUDE_LIST, {0}));
        EXPECT_TRUE(am.PressKey(IDC_EXCLUDE_LIST, VK_DELETE));
        EXPECT_TRUE(am.WaitUntil([&] { return am.GetItemCount(IDC_EXCLUDE_LIST).value == 1; },
                                 "one entry left"));
        ASSERT_TRUE(holder.Lock());
        EXPECT_TRUE(am.Click(IDOK));
    });
    holder.Unlock();
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(m_pData->m_settings.szExclude, "a;b");
}

} // namespace
