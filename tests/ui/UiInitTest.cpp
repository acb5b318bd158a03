// usiInitLibrary and usiFreeLibrary in a process that starts without a Qt
// application object: who makes and deletes it, the count, and the language
// module with its fallback to English.
#include "UiTestSupport.h"

#include <base/kivBase.h>
#include <ui/kivUInt.h>
#include <win32/ResourceModule.h>

#include <QtWidgets/QApplication>

#include <sys/stat.h>

namespace {

// Starts and stops the UI library in a process that has no Qt application object, and checks after
// each step who owns that object and which language module is loaded. Initialisations are counted,
// so the object and the language live until the last matching release. Every test has to balance
// its calls, because SetUp and TearDown both require that no application object exists. The
// environment for Qt is set once, before the first test creates one.
class UiInitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string runtime = CUiProduct::TempDir();
        // Qt expects the runtime folder to be accessible to its owner only and complains about
        // other permissions.
        chmod(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void SetUp() override {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        ASSERT_EQ(basInitLibrary(1), 0u);
    }
    void TearDown() override {
        basFreeLibrary();
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }
    std::string LangMarker() {
        // Zeroed first, so a string that can't be loaded gives an empty marker and not leftover
        // bytes.
        char sz[64] = {};
        LoadStringA(usiGetLang(), 30099, sz, sizeof sz);
        return sz;
    }
    CUiProduct m_product;
};

TEST_F(UiInitTest, MakesTheApplicationObjectWhenThereIsNoneAndDeletesItAtTheLastFree) {
    m_product.WriteLanguage(1033);
    ASSERT_EQ(usiInitLibrary(0), 0u);
    QCoreApplication* pApp = QCoreApplication::instance();
    ASSERT_NE(pApp, nullptr);
    EXPECT_NE(qobject_cast<QApplication*>(pApp), nullptr);

    // Counted: a second initialisation keeps the same object, and only the
    // last release deletes it.
    ASSERT_EQ(usiInitLibrary(0), 0u);
    EXPECT_EQ(QCoreApplication::instance(), pApp);
    EXPECT_EQ(usiFreeLibrary(), 0u);
    EXPECT_EQ(QCoreApplication::instance(), pApp);
    // The count goes from 2 to 1 here, so the language module must still be loaded.
    EXPECT_NE(usiGetLang(), nullptr);
    EXPECT_EQ(usiFreeLibrary(), 0u);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(usiGetLang(), nullptr);
    EXPECT_EQ(usiGetImageList(0), nullptr);
    // A release too many is refused and changes nothing.
    EXPECT_EQ(usiFreeLibrary(), 0x7FFF0011u);
}

TEST_F(UiInitTest, LeavesTheFrontEndsApplicationObjectAlone) {
    m_product.WriteLanguage(1033);
    {
        // QApplication keeps using argc and argv, so they are declared before it and outlive it.
        // The block then destroys the application before TearDown checks that none is left.
        int argc = 1;
        char name[] = "front-end";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        ASSERT_EQ(usiInitLibrary(0), 0u);
        EXPECT_EQ(QCoreApplication::instance(), &app);
        EXPECT_EQ(usiFreeLibrary(), 0u);
        EXPECT_EQ(QCoreApplication::instance(), &app);
    }
}

TEST_F(UiInitTest, LoadsTheLanguageOfTheProfile) {
    m_product.WriteLanguage(1033);
    m_product.WriteLanguage(1036);
    // Both modules are present, so the result shows that the profile decides and not the fallback.
    m_product.WriteProfile("[Languages]\nEngine=1036\n");
    ASSERT_EQ(usiInitLibrary(0), 0u);
    EXPECT_EQ(LangMarker(), "lang 1036");
    usiFreeLibrary();
}

TEST_F(UiInitTest, FallsBackToEnglishWhenTheLanguageModuleIsMissingOrBroken) {
    m_product.WriteLanguage(1033);
    m_product.WriteProfile("[Languages]\nEngine=1031\n");
    ASSERT_EQ(usiInitLibrary(0), 0u) << "missing module";
    EXPECT_EQ(LangMarker(), "lang 1033");
    usiFreeLibrary();

    // The first round had no file for 1031 at all. Now there is one that can't be loaded, and both
    // must end in English.
    m_product.WriteBrokenLanguage(1031);
    ASSERT_EQ(usiInitLibrary(0), 0u) << "broken module";
    EXPECT_EQ(LangMarker(), "lang 1033");
    usiFreeLibrary();
}

TEST_F(UiInitTest, FailsWithTheLoadsCodeWhenEnglishCannotBeLoadedEither) {
    m_product.WriteProfile("[Languages]\nEngine=1031\n");
    // The chosen language is missing and the English fallback is broken, so no module is left to
    // load.
    m_product.WriteBrokenLanguage(1033);
    const DWORD dwCode = usiInitLibrary(0);
    EXPECT_NE(dwCode, 0u);
    EXPECT_EQ(usiGetLang(), nullptr);
    // Nothing stays behind: no application object, no count.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // A failed start must not be counted, so a release is refused with the same code as one
    // release too many.
    EXPECT_EQ(usiFreeLibrary(), 0x7FFF0011u);
}

} // namespace
