/*
 * Runs the configuration dialog once per call in a chosen language. Each run writes the language
 * to the profile between starting the base library and the UI library, checks which language
 * module was taken, drives the dialog, and then releases everything in reverse. Only the
 * application object outlives a run.
 */
#include "LanguageDialogFixture.h"

#include <CfgData.h>
#include <PageClasses.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Resources.h>
#include <ui/HelpWindow.h>
#include <ui/kivUInt.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <QtWidgets/QApplication>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

void LanguageDialogTest::SetUpTestSuite() {
    // One application object for every language: the UI library uses it and
    // leaves it in place when it is released.
    if (QApplication::instance() == nullptr) {
        // QApplication keeps a reference to argc and uses argv for its whole life, so both are
        // static.
        static int argc = 1;
        static char name[] = "dialog_language_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

void LanguageDialogTest::SetUp() {
    ASSERT_TRUE(m_product.Ok()) << m_product.Error();
    // The packaged languages as the setup interface installs them.
    std::error_code ec;
    // With the error code, a missing package folder gives an empty loop instead of an exception.
    // Files already under Lang are kept.
    for (const fs::directory_entry& e :
         fs::directory_iterator(m_product.Home() + "/Setup/Packages", ec))
        fs::copy(e.path(), m_product.Home() + "/Lang/" + e.path().filename().string(),
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    RegisterCfgPageClasses();
}

void LanguageDialogTest::TearDown() {
    EXPECT_EQ(AfxCloseLeftWindows(), "");
}

std::vector<WORD> LanguageDialogTest::Languages() const {
    std::vector<WORD> out;
    // Folder names are parsed as language IDs once Lang.dll is found inside. The iteration order
    // is unspecified, hence the sort.
    for (const fs::directory_entry& e : fs::directory_iterator(m_product.Home() + "/Lang"))
        if (fs::exists(e.path() / "Lang.dll"))
            out.push_back(static_cast<WORD>(std::stoi(e.path().filename().string())));
    std::sort(out.begin(), out.end());
    return out;
}

void LanguageDialogTest::RunInLanguage(WORD wLanguage,
                                       const std::function<void(CAutomation&, CCfgDlg&)>& driver,
                                       DWORD dwFlags) {
    ASSERT_EQ(basInitLibrary(1), 0u);
    ASSERT_EQ(basWriteProfileStringA("Languages", "Engine", std::to_string(wLanguage).c_str()), 0u);
    ASSERT_EQ(usiInitLibrary(0), 0u);
    AfxSetResourceHandle(usiGetLang());
    {
        // The UI library really took this language's module.
        char want[64] = {}, got[64] = {};
        const std::string path =
            m_product.Home() + "/Lang/" + std::to_string(wLanguage) + "/Lang.dll";
        HMODULE hModule = LoadLibraryA(path.c_str());
        ASSERT_NE(hModule, nullptr) << path;
        // Both names are copied into buffers, so the module can be freed before they are compared.
        LoadStringA(hModule, IDS_LANGUAGE_NAME, want, sizeof want);
        LoadStringA(usiGetLang(), IDS_LANGUAGE_NAME, got, sizeof got);
        FreeLibrary(hModule);
        EXPECT_STREQ(got, want) << "language " << wLanguage;
    }
    CFP_PARAMS params{};
    params.dwFlags = dwFlags;
    {
        // Declared before the dialog, which holds its address, so it is destroyed after it. The
        // enclosing block ends both before the libraries are released.
        CCfgData data(&params);
        ASSERT_EQ(data.Load(), 0u);
        CCfgDlg dlg(0, &data, nullptr);
        CDriverHandle h = RunDriver([&](CAutomation& am) {
            ASSERT_TRUE(am.WaitForDialog(IDD_CONFIG)) << "the dialog did not open";
            driver(am, dlg);
            // A zero timeout only checks whether the driver left the dialog open.
            if (am.WaitForDialog(IDD_CONFIG, 0))
                am.Click(IDCANCEL);
        });
        dlg.DoModal();
        h.Join();
        EXPECT_EQ(h.Problems(), "") << "language " << wLanguage;
    }
    ui::CloseHelpWindow();
    AfxSetResourceHandle(nullptr);
    usiFreeLibrary();
    basFreeLibrary();
}

void LanguageDialogTest::OnUiThread(CAutomation& am, const std::function<void()>& f) {
    ASSERT_TRUE(am.WaitUntil(
        [&] {
            f();
            return true;
        },
        "step on the UI thread"));
}
