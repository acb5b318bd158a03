// The update page in the running configuration dialog: its two radio groups
// over the update bits of the first flag word, what OK and Cancel leave in
// the record, and its links, which post their messages to the caller's
// window (a front end's own widget here).
#include "PagesFixture.h"

#include <cfgp/CfgResource.h>
#include <framework/FrontEndWindow.h>
#include <kivCfgP.h>

#include <QtWidgets/QWidget>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Automatic has no bit of its own: a group with neither of its two bits set is automatic, so a
// record with this whole mask clear means automatic for both.
const DWORD kUpdateBits = CFP_F1_VPS_UPDATE_ASK | CFP_F1_VPS_UPDATE_MANUAL |
                          CFP_F1_PROGRAM_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL;
// A bit of another page, which the update page must leave alone.
const DWORD kOtherBit = CFP_F1_DISABLE_SOUNDS;

// ExpectRadios walks this list, so a button of either group has to be in it to be checked at all.
const int kRadios[] = {IDC_UPDATE_VPS_AUTOMATIC, IDC_UPDATE_VPS_ASK,
                       IDC_UPDATE_VPS_MANUAL,    IDC_UPDATE_PROGRAM_AUTOMATIC,
                       IDC_UPDATE_PROGRAM_ASK,   IDC_UPDATE_PROGRAM_MANUAL};

class UpdatePageTest : public PagesFixture {
protected:
    // Settings are loaded first and the bits are then laid over them. The old update bits are
    // cleared so that exactly dwBits remain of them, and kOtherBit is set each time so that a test
    // can notice when the page clears it.
    void Load(DWORD dwBits) {
        LoadSettings(0x1);
        DWORD& dwFlags1 = m_pData->m_settings.dwFlags1;
        dwFlags1 = (dwFlags1 & ~kUpdateBits) | kOtherBit | dwBits;
    }
    // Masked, so that kOtherBit and the rest of the flag word cannot disturb a comparison.
    DWORD Bits() const { return m_pData->m_settings.dwFlags1 & kUpdateBits; }
    // Exactly the radio buttons of checked are checked.
    static void ExpectRadios(CAutomation& am, std::initializer_list<int> checked) {
        // The buttons not listed are checked too: for {IDC_UPDATE_VPS_ASK,
        // IDC_UPDATE_PROGRAM_MANUAL} two must be on and the other four off.
        for (int id : kRadios) {
            const bool bWant = std::find(checked.begin(), checked.end(), id) != checked.end();
            EXPECT_TRUE(am.ExpectChecked(id, bWant)) << id;
        }
    }
};

TEST_F(UpdatePageTest, LoadedBitsCheckOneButtonPerGroupAndOkStoresItsBits) {
    // nVps and nProgram are the buttons expected on the page; dwLoaded and dwStored are the update
    // bits before the dialog and after OK.
    struct Case {
        const char* name;
        DWORD dwLoaded;
        int nVps, nProgram;
        DWORD dwStored;
    };
    const Case kCases[] = {
        {"automatic both", 0, IDC_UPDATE_VPS_AUTOMATIC, IDC_UPDATE_PROGRAM_AUTOMATIC, 0},
        {"Ask and Manual", CFP_F1_VPS_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL, IDC_UPDATE_VPS_ASK,
         IDC_UPDATE_PROGRAM_MANUAL, CFP_F1_VPS_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL},
        {"Manual and Ask", CFP_F1_VPS_UPDATE_MANUAL | CFP_F1_PROGRAM_UPDATE_ASK,
         IDC_UPDATE_VPS_MANUAL, IDC_UPDATE_PROGRAM_ASK,
         CFP_F1_VPS_UPDATE_MANUAL | CFP_F1_PROGRAM_UPDATE_ASK},
        // Both bits of a group read as manual and are stored as manual alone.
        {"both bits of both groups", kUpdateBits, IDC_UPDATE_VPS_MANUAL, IDC_UPDATE_PROGRAM_MANUAL,
         CFP_F1_VPS_UPDATE_MANUAL | CFP_F1_PROGRAM_UPDATE_MANUAL},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Load(c.dwLoaded);
        // The lambda drives the open dialog, so the buttons are looked at before OK ends it. The
        // stored bits are read after RunDialog has returned the id that closed it.
        EXPECT_EQ(RunDialog([&](CAutomation& am) {
                      ShowPage(am, IDD_PAGE_UPDATE);
                      ExpectRadios(am, {c.nVps, c.nProgram});
                      EXPECT_TRUE(am.Click(IDOK));
                  }),
                  IDOK);
        EXPECT_EQ(Bits(), c.dwStored);
        EXPECT_NE(m_pData->m_settings.dwFlags1 & kOtherBit, 0u);
    }
}

// Both runs work on one record without loading it again, so the second starts from what Cancel
// left.
TEST_F(UpdatePageTest, ChosenButtonsAreStoredOnOkAndForgottenOnCancel) {
    Load(CFP_F1_VPS_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL);
    // Cancel: the record keeps what it had.
    EXPECT_EQ(RunDialog([&](CAutomation& am) {
                  ShowPage(am, IDD_PAGE_UPDATE);
                  EXPECT_TRUE(am.Click(IDC_UPDATE_VPS_MANUAL));
                  EXPECT_TRUE(am.Click(IDC_UPDATE_PROGRAM_ASK));
                  // Shows that both clicks took effect. Without this, clicks that did nothing
                  // would also leave the record unchanged and the Cancel check would prove
                  // nothing.
                  ExpectRadios(am, {IDC_UPDATE_VPS_MANUAL, IDC_UPDATE_PROGRAM_ASK});
                  EXPECT_TRUE(am.Click(IDCANCEL));
              }),
              IDCANCEL);
    EXPECT_EQ(Bits(), CFP_F1_VPS_UPDATE_ASK | CFP_F1_PROGRAM_UPDATE_MANUAL);
    // Automatic for both clears all four bits and nothing else.
    EXPECT_EQ(RunDialog([&](CAutomation& am) {
                  ShowPage(am, IDD_PAGE_UPDATE);
                  EXPECT_TRUE(am.Click(IDC_UPDATE_VPS_AUTOMATIC));
                  EXPECT_TRUE(am.Click(IDC_UPDATE_PROGRAM_AUTOMATIC));
                  EXPECT_TRUE(am.Click(IDOK));
              }),
              IDOK);
    EXPECT_EQ(Bits(), 0u);
    // kOtherBit was set by Load before the first run, so it has to outlast a Cancel as well as an
    // OK.
    EXPECT_NE(m_pData->m_settings.dwFlags1 & kOtherBit, 0u);
}

// Collects what the callback receives while the test polls for it; lock guards received between
// the two.
struct CCaller {
    std::mutex lock;
    std::vector<std::pair<UINT, WPARAM>> received;
    std::size_t Count() {
        std::lock_guard<std::mutex> g(lock);
        return received.size();
    }
};

// pContext is the CCaller handed over at the attach. Only the message and wParam are kept, as
// wParam carries the id of the clicked link.
intptr_t OnCallerMessage(void* pContext, AFX_HWND, uint32_t message, uintptr_t wParam, intptr_t) {
    auto* caller = static_cast<CCaller*>(pContext);
    std::lock_guard<std::mutex> g(caller->lock);
    caller->received.emplace_back(message, wParam);
    return 0;
}

TEST_F(UpdatePageTest, TheLinksPostTheirMessagesToTheCallersWindow) {
    QWidget frontEnd;
    frontEnd.resize(640, 480);
    frontEnd.show();
    CCaller caller;
    // Attached before RunDialog, so the dialog has its parent from the start. The widget and
    // caller are used through this handle and must live until the detach at the end.
    m_params.hWndParent = AfxAttachFrontEndWindow(&frontEnd, &OnCallerMessage, &caller);
    ASSERT_NE(m_params.hWndParent, nullptr);
    Load(0);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_UPDATE);
        EXPECT_TRUE(am.Click(IDC_UPDATE_LINK1));
        EXPECT_TRUE(am.Click(IDC_UPDATE_LINK2));
        // The first link again, to show that it works more than once and that the order of the
        // clicks is kept.
        EXPECT_TRUE(am.Click(IDC_UPDATE_LINK1));
        // The messages are posted, so a click can return before its message has arrived. The
        // dialog stays open until all three are there.
        EXPECT_TRUE(am.WaitUntil([&] { return caller.Count() == 3; }, "three messages"));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {CFP_WM_UPDATE_LINK1, IDC_UPDATE_LINK1},
        {CFP_WM_UPDATE_LINK2, IDC_UPDATE_LINK2},
        {CFP_WM_UPDATE_LINK1, IDC_UPDATE_LINK1},
    };
    EXPECT_EQ(caller.received, expected);
    EXPECT_TRUE(AfxDetachFrontEndWindow(m_params.hWndParent));
}

// No window is attached here, so the clicks have nowhere to post to; the dialog must still answer
// and close with OK.
TEST_F(UpdatePageTest, WithoutACallersWindowTheLinksDoNothing) {
    Load(0);
    EXPECT_EQ(RunDialog([&](CAutomation& am) {
                  ShowPage(am, IDD_PAGE_UPDATE);
                  EXPECT_TRUE(am.Click(IDC_UPDATE_LINK1));
                  EXPECT_TRUE(am.Click(IDC_UPDATE_LINK2));
                  EXPECT_TRUE(am.ExpectEnabled(IDC_UPDATE_DETAILS));
                  EXPECT_TRUE(am.Click(IDOK));
              }),
              IDOK);
}

} // namespace
