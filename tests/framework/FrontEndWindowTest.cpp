// A front end's own widget as a window of the framework: the handle, the
// messages that reach the front end's procedure from any thread, a modal
// dialog over the widget, and the end of the handle without the widget.
#include "FrameworkTestSupport.h"

#include <framework/FrontEndWindow.h>
#include <framework/QtBridge.h>

#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const int kDialog = 300;

// A single small dialog is enough here; the tests need it as a window the framework made itself
// and as the modal dialog over the widget.
res::ModuleData Module() {
    res::ModuleData m;
    res::DialogTemplate t;
    t.id = kDialog;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 120;
    t.cy = 60;
    t.caption = "Over the front end";
    t.items = {PushButton("OK", IDOK, 63, 39, true)};
    m.dialogs.push_back(t);
    return m;
}

// The thread is stored with each message because the tests must show where the procedure ran, not
// just that it ran.
struct SReceived {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::thread::id thread;
};

// Stands in for a front end's state and is passed to OnMessage as its context. The lock guards
// received.
struct CFrontEnd {
    std::mutex lock;
    std::vector<SReceived> received;
    // Copies the numbers under the lock, so callers can compare a stable list. It must not be
    // called with the lock held, as std::mutex cannot be locked twice by one thread.
    std::vector<UINT> Messages() {
        std::lock_guard<std::mutex> g(lock);
        std::vector<UINT> v;
        for (const SReceived& r : received)
            v.push_back(r.message);
        return v;
    }
};

// The answer is the message number plus one, a value that depends on the message, so a sender can
// tell that the result really came from here.
intptr_t OnMessage(void* pContext, AFX_HWND, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* fe = static_cast<CFrontEnd*>(pContext);
    std::lock_guard<std::mutex> g(fe->lock);
    fe->received.push_back({message, wParam, lParam, std::this_thread::get_id()});
    return static_cast<intptr_t>(message) + 1;
}

class FrontEndWindowTest : public FrameworkTest {
protected:
    void SetUp() override {
        m_module = std::make_unique<CTestModule>(Module());
        m_pWidget = std::make_unique<QWidget>();
        m_pWidget->setWindowTitle("Front end");
        m_pWidget->resize(600, 400);
        m_pWidget->move(100, 100);
        m_pWidget->show();
    }
    void TearDown() override {
        // The widget goes before the check for open windows, and its handle with it. Otherwise a
        // test that ends early would also be reported for this window.
        m_pWidget.reset();
        FrameworkTest::TearDown();
        m_module.reset();
    }
    std::unique_ptr<CTestModule> m_module;
    std::unique_ptr<QWidget> m_pWidget;
    CFrontEnd m_frontEnd;
};

TEST_F(FrontEndWindowTest, ApplicationMessagesReachTheProcedureOnTheUiThread) {
    HWND h = AfxAttachFrontEndWindow(m_pWidget.get(), &OnMessage, &m_frontEnd);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(AfxGetWidget(h), m_pWidget.get());
    // Attaching twice is no error and makes no second handle.
    EXPECT_EQ(AfxAttachFrontEndWindow(m_pWidget.get(), &OnMessage, &m_frontEnd), h)
        << "the same widget keeps its handle";

    // Posts from a second thread to show that the sender's thread does not matter. WM_CLOSE
    // follows the application message to show that posting can succeed without the procedure
    // seeing it.
    std::thread poster([h] {
        EXPECT_TRUE(::PostMessage(h, WM_USER + 822, 1146, 77));
        EXPECT_TRUE(::PostMessage(h, WM_CLOSE, 0, 0)) << "accepted, but not passed on";
    });
    // Both messages are queued before the wait starts, so a WM_CLOSE passed on by mistake would
    // show up in the list below.
    poster.join();
    EXPECT_TRUE(WaitFor([&] { return !m_frontEnd.Messages().empty(); }));
    // A sent message brings back the procedure's result: WM_USER + 823 in, WM_USER + 824 out.
    EXPECT_EQ(::SendMessage(h, WM_USER + 823, 0, 0), static_cast<LRESULT>(WM_USER + 824));
    // The exact list proves three things at once: the order, that nothing came twice, and that
    // WM_CLOSE is missing between the two.
    ASSERT_EQ(m_frontEnd.Messages(), (std::vector<UINT>{WM_USER + 822, WM_USER + 823}));
    EXPECT_EQ(m_frontEnd.received[0].wParam, 1146u);
    EXPECT_EQ(m_frontEnd.received[0].lParam, 77);
    EXPECT_EQ(m_frontEnd.received[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(AfxDetachFrontEndWindow(h));
}

// Each refusal has its own error code: a bad widget, a handle that is no front end's, and a call
// from a thread other than the UI thread.
TEST_F(FrontEndWindowTest, RefusesWindowsOfTheFrameworkNullWidgetsAndOtherThreads) {
    CDialog dlg(kDialog);
    ASSERT_TRUE(dlg.Create(kDialog, nullptr));
    SetLastError(0);
    EXPECT_EQ(AfxAttachFrontEndWindow(AfxGetWidget(dlg.m_hWnd), &OnMessage, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(AfxAttachFrontEndWindow(nullptr, &OnMessage, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(AfxDetachFrontEndWindow(dlg.m_hWnd)) << "a dialog is no front end's window";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    dlg.DestroyWindow();

    // The last error is read inside the thread, since in Win32 it belongs to the thread that made
    // the call.
    std::thread other([&] {
        EXPECT_EQ(AfxAttachFrontEndWindow(m_pWidget.get(), &OnMessage, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    });
    other.join();
}

TEST_F(FrontEndWindowTest, AModalDialogIsOwnedCentredAndKeptAboveTheFrontEndsWindow) {
    HWND h = AfxAttachFrontEndWindow(m_pWidget.get(), &OnMessage, &m_frontEnd);
    ASSERT_NE(h, nullptr);
    // The dialog gets the widget's handle as its owner; being disabled, centred on and stacked
    // below all follow from that.
    CDialog dlg(kDialog, CWnd::FromHandle(h));
    std::atomic<bool> bDisabledWhileOpen{false};
    QWindow* pTransientParent = nullptr;
    QRect dialogFrame;
    CDriverHandle driver = RunDriver([&](CAutomation& a) {
        CAutoValue<HWND> d = a.WaitForDialog(kDialog);
        ASSERT_TRUE(d) << d.error;
        // The condition is used for its side effects. It returns true at once, so the windows are
        // looked at a single time, while the dialog is open, and the values are checked after
        // DoModal.
        EXPECT_TRUE(a.WaitUntil(
            [&] {
                // Both views must agree: Qt's state of the widget and the framework's state of the
                // handle.
                bDisabledWhileOpen = !m_pWidget->isEnabled() && !IsWindowEnabled(h);
                QWidget* w = AfxGetWidget(d.value);
                pTransientParent =
                    w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
                dialogFrame = w->geometry();
                return true;
            },
            "a look at the windows"));
        EXPECT_TRUE(a.Click(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The driver's lambda fills local variables by reference, so it has to be finished before they
    // are compared.
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_TRUE(bDisabledWhileOpen);
    EXPECT_TRUE(m_pWidget->isEnabled()) << "enabled again when the dialog closed";
    EXPECT_EQ(pTransientParent, m_pWidget->windowHandle());
    // Allows for rounding when halves of odd widths are taken: 2 pixels off passes, 3 fails.
    EXPECT_LE(std::abs(dialogFrame.center().x() - m_pWidget->geometry().center().x()), 2);
    EXPECT_TRUE(m_frontEnd.Messages().empty()) << "disabling is no message to the front end";
    EXPECT_TRUE(AfxDetachFrontEndWindow(h));
}

TEST_F(FrontEndWindowTest, TheHandleEndsWithoutTheWidgetAndTheWidgetWithoutTheHandle) {
    // Detached or destroyed through the framework: the widget stays.
    for (bool bDestroy : {false, true}) {
        SCOPED_TRACE(bDestroy ? "DestroyWindow" : "detached");
        HWND h = AfxAttachFrontEndWindow(m_pWidget.get(), &OnMessage, &m_frontEnd);
        ASSERT_NE(h, nullptr);
        if (bDestroy)
            EXPECT_TRUE(::DestroyWindow(h));
        else
            EXPECT_TRUE(AfxDetachFrontEndWindow(h));
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(::PostMessage(h, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_TRUE(m_pWidget->isVisible());
        // The widget can be attached again after its handle has ended. The number must be new, or
        // code still holding the old handle would reach the wrong window.
        HWND again = AfxAttachFrontEndWindow(m_pWidget.get(), &OnMessage, &m_frontEnd);
        EXPECT_NE(again, h) << "a handle is never reused";
        EXPECT_TRUE(AfxDetachFrontEndWindow(again));
    }
    // Deleted by the front end: the handle goes with it.
    HWND h = AfxAttachFrontEndWindow(m_pWidget.get(), &OnMessage, &m_frontEnd);
    // The other direction: here the widget ends first, and the handle must not outlive it.
    m_pWidget.reset();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(::PostMessage(h, WM_USER, 0, 0));
    EXPECT_FALSE(AfxDetachFrontEndWindow(h));
    // None of the attaching, detaching and destroying above, nor the posts to dead handles, may
    // reach the procedure.
    EXPECT_TRUE(m_frontEnd.Messages().empty());
}

} // namespace
