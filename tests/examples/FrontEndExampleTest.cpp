// The example front end of docs/plugin.md in the test's process, with the
// real plug-in loaded by dlopen over a fresh copy of the demo folder: the
// dialog is modal over the front end's own window, and the update page's
// links reach the front end.
#include "ExampleFrontEnd.h"
#include "ProductFolder.h"

#include <framework/Automation.h>
#include <framework/QtBridge.h>

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ids of the configuration dialog as a script writes them.
const int kConfig = 1034;
const int kTree = 1023;
const int kLink1 = 1146;
const int kLink2 = 1147;

class FrontEndExampleTest : public ::testing::Test {
protected:
    // The front end's own Qt application object, made before cfpInitLibrary.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "frontend_example_test";
        static char* argv[] = {name, nullptr};
        s_pApp = new QApplication(argc, argv);
    }
    void SetUp() override {
        ASSERT_TRUE(m_product.Ok()) << m_product.Error();
        std::string error;
        ASSERT_TRUE(m_plugin.Load(std::string(CFGP_LIB_DIR) + "/libkivCfgP.so", error)) << error;
        ASSERT_EQ(m_plugin.pfnInit(), CFP_OK);
    }
    void TearDown() override {
        EXPECT_EQ(AfxCloseLeftWindows(), "");
        if (m_plugin.pfnFree != nullptr) {
            EXPECT_EQ(m_plugin.pfnFree(), CFP_OK);
        }
        m_plugin.Unload();
    }

    static QApplication* s_pApp;
    CProductFolder m_product;
    SPluginEntries m_plugin;
};

QApplication* FrontEndExampleTest::s_pApp = nullptr;

TEST_F(FrontEndExampleTest, TheDialogIsModalOverTheWindowAndItsLinksReachTheFrontEnd) {
    CExampleFrontEnd window(m_plugin);
    ASSERT_NE(window.Handle(), nullptr);
    window.resize(400, 300);
    window.show();
    ASSERT_EQ(QApplication::instance(), s_pApp) << "the plug-in uses the front end's";

    bool bFrontEndDisabled = false;
    QWindow* pTransientParent = nullptr;
    CDriverHandle driver = RunDriver([&](CAutomation& am) {
        CAutoValue<HWND> dlg = am.WaitForDialog(kConfig);
        ASSERT_TRUE(dlg) << dlg.error;
        EXPECT_TRUE(am.WaitUntil(
            [&] {
                bFrontEndDisabled = !window.isEnabled();
                QWidget* w = AfxGetWidget(dlg.value);
                pTransientParent =
                    w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
                return true;
            },
            "a look at the windows"));
        EXPECT_TRUE(am.SelectTreeItem(kTree, "Update"));
        EXPECT_TRUE(am.Click(kLink1));
        EXPECT_TRUE(am.Click(kLink2));
        EXPECT_TRUE(am.WaitUntil([&] { return window.Requests().size() == 2; }, "two requests"));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(window.OpenSettings(), CFP_E_CANCELLED);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_TRUE(bFrontEndDisabled) << "no input to the front end while its settings are open";
    EXPECT_EQ(pTransientParent, window.windowHandle()) << "kept above the front end's window";
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.Requests(), (QStringList{"Update now", "Show the update log"}));
}

} // namespace
