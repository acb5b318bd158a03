// Fixture of the UI library and toolkit tests: a fresh product folder per
// test (TARVO_HOME with a profile, language modules built in memory, help
// files and skins), private config and runtime folders, the base and UI
// libraries brought up as the plug-in does, and the check that a test leaves
// no window open.
#pragma once

#include <framework/Afx.h>
#include <framework/Automation.h>
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// IDs of the test module.
enum : int {
    kTestDialog = 500, // popup dialog with every control the tests use
    kTestPage = 600,   // child page with a check box
    kTestMenu = 1066,
    kIdCaption = 1126,
    kIdList = 1076,
    kIdLink = 1176,
    kIdCheck = 1043,
    kIdEdit = 1044,
    kIdsTestError = 21001,
};

class CUiProduct {
public:
    CUiProduct();
    ~CUiProduct();
    CUiProduct(const CUiProduct&) = delete;
    CUiProduct& operator=(const CUiProduct&) = delete;

    // The program folder (TARVO_HOME).
    const std::string& Home() const { return m_home; }
    void WriteProfile(const std::string& text) const;
    // Lang/<id>/Lang.dll from the test module with the language's marker
    // string (30099: "lang <id>").
    void WriteLanguage(int nLanguage) const;
    // Lang/<id>/Lang.dll with bytes that are not a module.
    void WriteBrokenLanguage(int nLanguage) const;
    void WriteHelp(int nLanguage, const std::string& text) const;
    void WriteSkin(const std::string& name, const std::string& text) const;
    void WriteFile(const std::string& relative, const std::string& text) const;

    static res::ModuleData TestModule(int nLanguage);
    static std::string TempDir();

private:
    std::string m_home;
    std::string m_config;
};

// A product with English and German modules and help, the libraries up, and
// the language module as the resource module.
class UiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Brings the libraries up (again) after the test changed the product.
    void InitLibraries();
    void FreeLibraries();
    // Spins the event loop until pred holds; false at the time-out.
    static bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 5000);

    CUiProduct m_product;
    bool m_bInitialised = false;
};

extern const char* const kHelpEnglish;
