// The language-package dialog as the language page opens it: the procedure
// called on a worker thread, the dialog on the UI thread, answered through
// the automation as a person would.
#include "QtWait.h"
#include "SetifaceTestSupport.h"

#include <setiface/SetifaceIds.h>
#include <setiface/setiface.h>

#include <base/kivBase.h>
#include <framework/Automation.h>
#include <ui/kivUInt.h>
#include <win32/WinError.h>

#include <QtWidgets/QApplication>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class PackagesDialogTest : public SetifaceTest {
protected:
    // Calls setifaceChangePackages on a worker while driver answers the
    // dialog; the procedure's code and its count of changes.
    // The worker loads the module, calls and frees it at once, as the
    // language page's worker does.
    std::pair<DWORD, DWORD> Run(const std::function<void(CAutomation&)>& driver) {
        DWORD changes = 99;
        const DWORD code = CallWithDialog(
            IDD_SETIFACE_PACKAGES,
            [&]() -> DWORD {
                CSetifaceModule module;
                auto change = module.Proc<PFN_SETIFACE_CHANGE_PACKAGES>("setifaceChangePackages");
                return change != nullptr ? change(nullptr, 0, 0, &changes) : 0xDEADBEEF;
            },
            driver);
        return {code, changes};
    }
    static void ExpectItems(CAutomation& am, int nID, const std::vector<std::string>& texts) {
        CAutoValue<int> count = am.GetItemCount(nID);
        ASSERT_TRUE(count) << count.error;
        ASSERT_EQ(count.value, static_cast<int>(texts.size())) << "list " << nID;
        for (int i = 0; i < count.value; ++i) {
            CAutoValue<std::string> name = am.GetItemText(nID, i, 0);
            CAutoValue<std::string> id = am.GetItemText(nID, i, 1);
            EXPECT_EQ(name.value + " " + id.value, texts[static_cast<std::size_t>(i)]);
        }
    }
    // Answers the message box and waits until the dialog is back on top.
    static void Answer(CAutomation& am, int nButton) {
        EXPECT_TRUE(am.AnswerMessageBox(nButton));
        EXPECT_TRUE(am.WaitForDialog(IDD_SETIFACE_PACKAGES));
    }
    fs::path Lang(int nId) const {
        return fs::path(m_product.Home()) / "Lang" / std::to_string(nId);
    }
};

TEST_F(PackagesDialogTest, InstallsAndRemovesAndKeepsEnglish) {
    const auto [code, changes] = Run([](CAutomation& am) {
        ExpectItems(am, IDC_SETIFACE_INSTALLED, {"Deutsch 1031", "English 1033"});
        ExpectItems(am, IDC_SETIFACE_AVAILABLE, {"Français 1036"});
        EXPECT_TRUE(am.ExpectEnabled(IDC_SETIFACE_INSTALL, false)) << "nothing chosen yet";
        EXPECT_TRUE(am.ExpectEnabled(IDC_SETIFACE_REMOVE, false));

        // French from its package.
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_AVAILABLE, 0));
        EXPECT_TRUE(am.ExpectEnabled(IDC_SETIFACE_INSTALL));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_INSTALL));
        EXPECT_TRUE(am.ExpectText(IDC_SETIFACE_STATUS,
                                  "Français has been installed. Choose it on the Language page."));
        ExpectItems(am, IDC_SETIFACE_INSTALLED, {"Deutsch 1031", "English 1033", "Français 1036"});
        ExpectItems(am, IDC_SETIFACE_AVAILABLE, {});

        // German has no package to come back from: asked first; No keeps it.
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_INSTALLED, 0));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        CAutoValue<std::string> question = am.WaitForMessageBox();
        ASSERT_TRUE(question) << question.error;
        EXPECT_NE(question.value.find("holds no package of Deutsch"), std::string::npos)
            << question.value;
        Answer(am, IDNO);
        ExpectItems(am, IDC_SETIFACE_INSTALLED, {"Deutsch 1031", "English 1033", "Français 1036"});
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        ASSERT_TRUE(am.WaitForMessageBox());
        Answer(am, IDYES);
        EXPECT_TRUE(am.ExpectText(IDC_SETIFACE_STATUS, "Deutsch has been removed."));
        ExpectItems(am, IDC_SETIFACE_INSTALLED, {"English 1033", "Français 1036"});

        // English is refused, and the message says why.
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_INSTALLED, 0));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        CAutoValue<std::string> refusal = am.WaitForMessageBox();
        ASSERT_TRUE(refusal) << refusal.error;
        EXPECT_EQ(refusal.value, "English cannot be removed: the program falls back to it "
                                 "whenever another language is missing.");
        Answer(am, IDOK);
        ExpectItems(am, IDC_SETIFACE_INSTALLED, {"English 1033", "Français 1036"});

        // A package removed, then installed again: its ID stays the same.
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_INSTALLED, 1));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        EXPECT_TRUE(am.ExpectText(IDC_SETIFACE_STATUS, "Français has been removed."))
            << "a language with a package is removed without asking";
        ExpectItems(am, IDC_SETIFACE_AVAILABLE, {"Français 1036"});
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(changes, 3u);
    EXPECT_TRUE(fs::exists(Lang(1033) / "Lang.dll"));
    EXPECT_FALSE(fs::exists(Lang(1031)));
    EXPECT_FALSE(fs::exists(Lang(1036)));
}

TEST_F(PackagesDialogTest, TheShownLanguageIsRefusedInItsOwnWords) {
    usiFreeLibrary();
    m_product.WriteProfile("[Languages]\nEngine=1031\n");
    ASSERT_EQ(usiInitLibrary(0), 0u);
    const auto [code, changes] = Run([](CAutomation& am) {
        CAutoValue<std::string> title = am.GetTitle();
        EXPECT_EQ(title.value, "Sprachpakete");
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_INSTALLED, 0));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        CAutoValue<std::string> refusal = am.WaitForMessageBox();
        ASSERT_TRUE(refusal) << refusal.error;
        EXPECT_EQ(refusal.value.rfind("Deutsch kann nicht entfernt werden: Das Programm wird in "
                                      "dieser Sprache angezeigt.",
                                      0),
                  0u)
            << refusal.value;
        Answer(am, IDOK);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(changes, 0u);
    EXPECT_TRUE(fs::exists(Lang(1031) / "Lang.dll"));
}

TEST_F(PackagesDialogTest, AFailedInstallSaysSoWithItsCode) {
    fs::create_symlink("/etc/passwd",
                       fs::path(m_product.Home()) / "Setup" / "Packages" / "1036" / "zz-link");
    const auto [code, changes] = Run([](CAutomation& am) {
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_AVAILABLE, 0));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_INSTALL));
        CAutoValue<std::string> error = am.WaitForMessageBox();
        ASSERT_TRUE(error) << error.error;
        EXPECT_EQ(
            error.value.rfind("The language package could not be installed.\n\nError code 11", 0),
            0u)
            << error.value;
        EXPECT_NE(error.value.find("Français"), std::string::npos);
        Answer(am, IDOK);
        ExpectItems(am, IDC_SETIFACE_AVAILABLE, {"Français 1036"});
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(changes, 0u);
    EXPECT_FALSE(fs::exists(Lang(1036)));
}

// The UI thread stops the worker before it has run its event loop once: the
// worker must not wait for a dialog that UI thread will never show.
TEST_F(PackagesDialogTest, StoppingTheWorkerBeforeTheDialogOpensEndsIt) {
    CSetifaceModule module;
    auto change = module.Proc<PFN_SETIFACE_CHANGE_PACKAGES>("setifaceChangePackages");
    ASSERT_NE(change, nullptr);
    std::atomic<DWORD> code{99};
    CWorkerThread worker([&] {
        DWORD n = 7;
        code = change(nullptr, 0, 0, &n);
        EXPECT_EQ(n, 0u);
    });
    EXPECT_EQ(basStopThread(worker.Release()), 0u);
    EXPECT_EQ(code.load(), ERROR_CANCELLED);
    QApplication::processEvents();
    // TearDown checks that no dialog came up after all.
}

// As the language page's worker does it: load the module, call, free it. The
// UI thread stops the worker while the dialog is open; the worker ends (and
// frees the module), and the dialog, whose code must stay loaded, goes on.
TEST_F(PackagesDialogTest, StoppingTheWorkerWhileTheDialogIsOpenKeepsTheDialogWorking) {
    std::atomic<DWORD> code{99};
    std::atomic<HANDLE> hWorker{nullptr};
    std::atomic<bool> driverDone{false};
    CDriverHandle driver = RunDriver([&](CAutomation& am) {
        ASSERT_TRUE(am.WaitForDialog(IDD_SETIFACE_PACKAGES));
        EXPECT_TRUE(am.WaitUntil([&] { return basStopThread(hWorker.load()) == 0; },
                                 "the worker stopped on the UI thread"));
        EXPECT_EQ(code.load(), ERROR_CANCELLED);
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_AVAILABLE, 0));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_INSTALL));
        EXPECT_TRUE(am.ExpectText(IDC_SETIFACE_STATUS,
                                  "Français has been installed. Choose it on the Language page."));
        EXPECT_TRUE(am.Click(IDCANCEL));
        EXPECT_TRUE(am.WaitForDialogClosed(IDD_SETIFACE_PACKAGES));
        driverDone = true;
    });
    CWorkerThread worker([&] {
        CSetifaceModule module;
        auto change = module.Proc<PFN_SETIFACE_CHANGE_PACKAGES>("setifaceChangePackages");
        DWORD n = 0;
        code = change != nullptr ? change(nullptr, 0, 0, &n) : 0xDEADBEEF;
    });
    hWorker = worker.Release();
    EXPECT_TRUE(WaitForCondition([&] { return driverDone.load(); }, 10000));
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_TRUE(fs::exists(Lang(1036) / "Lang.dll"));
}

} // namespace
