/*
 * Brings up the base library before the UI library and releases them in reverse. Each run starts
 * the driver before DoModal blocks and joins it before the dialog object goes away, so the driver
 * can use m_pDlg throughout.
 */
#include "DialogFixture.h"

#include <PageClasses.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/ModuleState.h>
#include <ui/kivUInt.h>

void DialogFixture::SetUp() {
    ASSERT_TRUE(m_product.Ok()) << m_product.Error();
    RegisterCfgPageClasses();
    ASSERT_EQ(basInitLibrary(1), 0u);
    ASSERT_EQ(usiInitLibrary(0), 0u);
    AfxSetResourceHandle(usiGetLang());
}

void DialogFixture::TearDown() {
    // The settings object goes first, while the libraries are still up.
    m_pData.reset();
    EXPECT_EQ(AfxCloseLeftWindows(), "");
    AfxSetResourceHandle(nullptr);
    usiFreeLibrary();
    basFreeLibrary();
}

void DialogFixture::LoadSettings(DWORD dwFlags) {
    m_params.dwFlags = dwFlags;
    m_pData = std::make_unique<CCfgData>(&m_params);
    ASSERT_EQ(m_pData->Load(), 0u);
}

INT_PTR DialogFixture::RunDialog(const std::function<void(CAutomation&)>& driver,
                                 UINT nInitialPage) {
    // Settings a test has loaded are kept. Otherwise the flags in m_params apply, and 0 becomes
    // 0x1.
    if (!m_pData)
        LoadSettings(m_params.dwFlags ? m_params.dwFlags : 0x1);
    CCfgDlg dlg(nInitialPage, m_pData.get(), nullptr);
    m_pDlg = &dlg;
    CDriverHandle h = RunDriver([&](CAutomation& am) {
        ASSERT_TRUE(am.WaitForDialog(IDD_CONFIG)) << "the dialog did not open";
        driver(am);
    });
    const INT_PTR result = dlg.DoModal();
    h.Join();
    EXPECT_EQ(h.Problems(), "");
    m_pDlg = nullptr;
    return result;
}

void DialogFixture::OnUiThread(CAutomation& am, const std::function<void()>& f) {
    ASSERT_TRUE(am.WaitUntil(
        [&] {
            f();
            return true;
        },
        "step on the UI thread"));
}
