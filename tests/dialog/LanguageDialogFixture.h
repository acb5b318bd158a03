// The configuration dialog with every page in each language the build ships:
// a fresh product folder with the packaged languages installed as well, and
// the base and UI libraries brought up in that language as cfpInitLibrary
// does, so that the dialog is the one a user of that language sees.
#pragma once

#include "ProductFolder.h"

#include <CfgDlg.h>
#include <framework/Automation.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class LanguageDialogTest : public ::testing::Test {
public:
    // Runs f on the UI thread (from the driver) and returns when it has run.
    static void OnUiThread(CAutomation& am, const std::function<void()>& f);

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The languages installed in the product folder, in ID order.
    std::vector<WORD> Languages() const;
    // Opens the dialog with the pages of dwFlags in language wLanguage, runs
    // driver on it and cancels it afterwards (unless driver closed it).
    void RunInLanguage(WORD wLanguage, const std::function<void(CAutomation&, CCfgDlg&)>& driver,
                       DWORD dwFlags = 0xF);
    CProductFolder m_product;
};
