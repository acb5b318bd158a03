// Messages: posting from other threads, sending across threads, stale
// handles, message-map chaining to the base class.
#include "FrameworkTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QApplication>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

res::ModuleData Module() {
    res::DialogTemplate t;
    t.id = 300;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 100;
    t.cy = 50;
    t.items = {PushButton("OK", IDOK, 5, 30, true), PushButton("Cancel", IDCANCEL, 50, 30)};
    res::ModuleData m;
    m.dialogs.push_back(t);
    return m;
}

class CBaseDlg : public CDialog {
public:
    CBaseDlg() : CDialog(300) {}
    std::vector<std::string> m_log;
    // The thread that last ran OnOne, compared with the test's own thread.
    std::thread::id m_thread;

protected:
    // Each handler returns a different number (11, 12, 22, 23), so the result of a send tells
    // which one ran.
    LRESULT OnOne(WPARAM wParam, LPARAM) {
        m_log.push_back("base one " + std::to_string(wParam));
        m_thread = std::this_thread::get_id();
        return 11;
    }
    LRESULT OnTwo(WPARAM, LPARAM) {
        m_log.push_back("base two");
        return 12;
    }
    void OnDestroy() {
        m_log.push_back("base destroy");
        CDialog::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseDlg, CDialog)
ON_MESSAGE(WM_USER + 1, &CBaseDlg::OnOne)
ON_MESSAGE(WM_USER + 2, &CBaseDlg::OnTwo)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CDerivedDlg : public CBaseDlg {
protected:
    // Takes the same message as OnTwo and does not pass it on, so "base two" never appears in the
    // log of a CDerivedDlg.
    LRESULT OnTwoDerived(WPARAM, LPARAM) {
        m_log.push_back("derived two");
        return 22;
    }
    LRESULT OnThree(WPARAM, LPARAM) {
        m_log.push_back("derived three");
        return 23;
    }
    // Needs no map entry of its own: the inherited entry for IDOK calls the virtual function,
    // which lands here.
    void OnOK() override {
        m_log.push_back("derived OK");
        CBaseDlg::OnOK();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedDlg, CBaseDlg)
ON_MESSAGE(WM_USER + 2, &CDerivedDlg::OnTwoDerived)
ON_MESSAGE(WM_USER + 3, &CDerivedDlg::OnThree)
END_MESSAGE_MAP()

class MessagesTest : public FrameworkTest {
protected:
    void SetUp() override { m_module = std::make_unique<CTestModule>(Module()); }
    void TearDown() override {
        FrameworkTest::TearDown();
        m_module.reset();
    }
    std::unique_ptr<CTestModule> m_module;
};

TEST_F(MessagesTest, MapsChainToTheBaseAndTheMostDerivedEntryWins) {
    CDerivedDlg dlg;
    ASSERT_TRUE(dlg.Create(300, nullptr));
    // The 7 travels as wParam and comes back in the log as "base one 7".
    EXPECT_EQ(dlg.SendMessage(WM_USER + 1, 7), 11);
    EXPECT_EQ(dlg.SendMessage(WM_USER + 2), 22);
    EXPECT_EQ(dlg.SendMessage(WM_USER + 3), 23);
    // No map in the chain has an entry for this message, so the default answer 0 comes back.
    EXPECT_EQ(dlg.SendMessage(WM_USER + 4), 0);
    // IDOK reaches the virtual OnOK through CDialog's own map.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"base one 7", "derived two", "derived three",
                                                   "derived OK", "base destroy"}));
    // Neither test class declares runtime class information, so the nearest base that has it,
    // CDialog, answers.
    EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "CDialog");
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(dlg.IsKindOf(RUNTIME_CLASS(CButton)));
}

TEST_F(MessagesTest, MessagesPostedFromWorkersRunOnTheUiThreadInOrder) {
    CBaseDlg dlg;
    ASSERT_TRUE(dlg.Create(300, nullptr));
    // The workers use the bare handle, which can still be passed to the API after the window is
    // gone.
    HWND h = dlg.m_hWnd;
    std::atomic<int> failures{0};
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) {
            if (!::PostMessage(h, WM_USER + 1, static_cast<WPARAM>(i), 0))
                ++failures;
        }
    });
    // Joining here cannot block: a post only queues the message and does not wait for the UI
    // thread to handle it.
    worker.join();
    EXPECT_EQ(failures, 0);
    // The handlers run on this thread, so the log fills only while WaitFor lets messages through.
    ASSERT_TRUE(WaitFor([&] { return dlg.m_log.size() == 5; }));
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"base one 0", "base one 1", "base one 2",
                                                   "base one 3", "base one 4"}));
    EXPECT_EQ(dlg.m_thread, std::this_thread::get_id());

    // A send from a worker waits for the UI thread's answer.
    LRESULT answer = 0;
    // Joining at once would deadlock, as the sender waits for this thread to handle the message.
    // The flag lets WaitFor keep dispatching until the answer is in; the join then makes the plain
    // variable readable.
    std::atomic<bool> done{false};
    std::thread sender([&] {
        answer = ::SendMessage(h, WM_USER + 2, 0, 0);
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(answer, 12);

    // A message posted to a window that goes before it runs is dropped; a
    // post to a gone window fails with the target system's code.
    ::PostMessage(h, WM_USER + 1, 99, 0);
    dlg.DestroyWindow();
    // Gives the queued message its chance to run, without which its absence from the log would
    // prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "base one 99"), 0);
    // Cleared first so that an older error code cannot satisfy the check below. The last error
    // belongs to a thread, so this thread makes a failing post of its own after the worker's.
    SetLastError(0);
    std::thread late([&] { EXPECT_FALSE(::PostMessage(h, WM_USER + 1, 0, 0)); });
    late.join();
    EXPECT_FALSE(::PostMessage(h, WM_USER + 1, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

TEST_F(MessagesTest, WindowsAreDestroyedParentFirstAndObjectsDetached) {
    CBaseDlg dlg;
    ASSERT_TRUE(dlg.Create(300, nullptr));
    CButton ok;
    ASSERT_TRUE(ok.SubclassDlgItem(IDOK, &dlg));
    // Kept aside because destroying the dialog sets ok.m_hWnd to null.
    HWND hOk = ok.m_hWnd;
    {
        // Deleting a subclassing object detaches it; the control stays.
        CButton cancel;
        ASSERT_TRUE(cancel.SubclassDlgItem(IDCANCEL, &dlg));
    }
    ASSERT_NE(dlg.GetDlgItem(IDCANCEL), nullptr);
    EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsKindOf(RUNTIME_CLASS(CButton)));
    dlg.DestroyWindow();
    EXPECT_EQ(ok.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hOk));
    // Exactly one entry: the destroy handler runs once.
    EXPECT_EQ(dlg.m_log, std::vector<std::string>{"base destroy"});
}

} // namespace
