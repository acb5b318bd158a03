// The configuration dialog in the test's own process: a fresh product folder,
// the base and UI libraries brought up as cfpInitLibrary does, and a settings
// object loaded for the caller flags of the test.
#pragma once

#include "ProductFolder.h"

#include <CfgData.h>
#include <CfgDlg.h>
#include <framework/Automation.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the settings for these caller flags.
    void LoadSettings(DWORD dwFlags = 0x1);
    // Runs the dialog modally while driver acts on it; the dialog's result.
    INT_PTR RunDialog(const std::function<void(CAutomation&)>& driver, UINT nInitialPage = 0);
    // Runs f on the UI thread (from the driver).
    static void OnUiThread(CAutomation& am, const std::function<void()>& f);

    CProductFolder m_product;
    CFP_PARAMS m_params{};
    std::unique_ptr<CCfgData> m_pData;
    CCfgDlg* m_pDlg = nullptr; // while RunDialog runs
};
