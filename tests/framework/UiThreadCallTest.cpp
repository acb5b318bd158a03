// Work that a worker thread hands to the UI thread: it runs there, a modal
// dialog included, while the worker waits; the worker's stop cancels the wait
// whether the call has started or not, so a UI thread that waits for the
// worker never deadlocks; exceptions reach the worker.
#include "FrameworkTestSupport.h"

#include <framework/UiThreadCall.h>
#include <win32/Thread.h>
#include <win32/ThreadCancel.h>

#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

const int kDialog = 300;

res::ModuleData Module() {
    res::DialogTemplate t;
    t.id = kDialog;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.cx = 120;
    t.cy = 40;
    t.caption = "From a worker";
    t.items = {PushButton("OK", IDOK, 10, 20, true), PushButton("Cancel", IDCANCEL, 65, 20)};
    res::ModuleData m;
    m.dialogs.push_back(t);
    return m;
}

// A worker thread (with a handle, as the pages make them) running body.
class CWorker {
public:
    explicit CWorker(std::function<void()> body) : m_body(std::move(body)) {
        m_hThread = CreateThread(nullptr, 0, &CWorker::Run, this, 0, nullptr);
    }
    ~CWorker() {
        if (m_hThread != nullptr) {
            WaitForSingleObject(m_hThread, INFINITE);
            CloseHandle(m_hThread);
        }
    }
    HANDLE Handle() const { return m_hThread; }
    bool Done() const { return m_done.load(); }

private:
    static DWORD Run(LPVOID self) {
        auto* w = static_cast<CWorker*>(self);
        w->m_body();
        w->m_done = true;
        return 0;
    }
    std::function<void()> m_body;
    std::atomic<bool> m_done{false};
    HANDLE m_hThread = nullptr;
};

class UiThreadCallTest : public FrameworkTest {};

TEST_F(UiThreadCallTest, RunsOnTheUiThreadWhileTheWorkerWaits) {
    auto ranOn = std::make_shared<QThread*>(nullptr);
    std::atomic<DWORD> result{99};
    CWorker worker([&] {
        result = AfxCallOnUiThread([ranOn] { *ranOn = QThread::currentThread(); });
        // The call has returned before the worker goes on.
        EXPECT_NE(*ranOn, nullptr);
    });
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    EXPECT_EQ(result.load(), 0u);
    EXPECT_EQ(*ranOn, QApplication::instance()->thread());

    // On the UI thread itself the call runs at once.
    bool ranHere = false;
    EXPECT_EQ(AfxCallOnUiThread([&] { ranHere = true; }), 0u);
    EXPECT_TRUE(ranHere);
}

TEST_F(UiThreadCallTest, AModalDialogForAWorkerIsAnsweredThroughTheAutomation) {
    CTestModule module(Module());
    auto modal = std::make_shared<INT_PTR>(-5);
    std::atomic<DWORD> result{99};
    CDriverHandle driver = RunDriver([](CAutomation& am) {
        ASSERT_TRUE(am.WaitForDialog(kDialog));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    CWorker worker([&] {
        result = AfxCallOnUiThread([modal] {
            CDialog dlg(kDialog);
            *modal = dlg.DoModal();
        });
    });
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_EQ(result.load(), 0u);
    EXPECT_EQ(*modal, IDCANCEL);
}

TEST_F(UiThreadCallTest, StoppingTheWorkerBeforeTheCallRunsCancelsIt) {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> calling{false};
    std::atomic<DWORD> result{99};
    CWorker worker([&] {
        calling = true;
        result = AfxCallOnUiThread([ran] { *ran = true; });
    });
    while (!calling.load())
        QThread::yieldCurrentThread();
    // The UI thread waits for the worker without running its event loop: the
    // call can only end by the cancellation.
    ASSERT_TRUE(Win32CancelThreadWaits(worker.Handle()));
    EXPECT_EQ(WaitForSingleObject(worker.Handle(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(result.load(), ERROR_CANCELLED);
    QApplication::processEvents();
    EXPECT_FALSE(ran->load()) << "a cancelled call never starts";
}

TEST_F(UiThreadCallTest, StoppingTheWorkerWhileItsDialogIsOpenLetsTheWorkerGo) {
    CTestModule module(Module());
    std::atomic<DWORD> result{99};
    auto modal = std::make_shared<INT_PTR>(-5);
    std::unique_ptr<CWorker> worker;
    CDriverHandle driver = RunDriver([&](CAutomation& am) {
        ASSERT_TRUE(am.WaitForDialog(kDialog));
        // A handler on the UI thread, under the dialog's loop, stops the
        // worker: the worker's wait ends although the dialog is still open.
        EXPECT_TRUE(am.WaitUntil(
            [&] {
                Win32CancelThreadWaits(worker->Handle());
                return WaitForSingleObject(worker->Handle(), INFINITE) == WAIT_OBJECT_0;
            },
            "the worker stopped"));
        EXPECT_EQ(result.load(), ERROR_CANCELLED);
        // The dialog goes on to its end with nobody waiting for it.
        EXPECT_TRUE(am.Click(IDOK));
        EXPECT_TRUE(am.WaitForDialogClosed(kDialog));
    });
    worker = std::make_unique<CWorker>([&] {
        result = AfxCallOnUiThread([modal] {
            CDialog dlg(kDialog);
            *modal = dlg.DoModal();
        });
    });
    ASSERT_TRUE(WaitFor([&] { return worker->Done() && *modal != -5; }));
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_EQ(*modal, IDOK);
}

TEST_F(UiThreadCallTest, AnExceptionOfTheCallReachesTheWorker) {
    std::atomic<bool> caught{false};
    CWorker worker([&] {
        try {
            AfxCallOnUiThread([] { throw std::runtime_error("no room"); });
        } catch (const std::runtime_error& e) {
            caught = std::string(e.what()) == "no room";
        }
    });
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    EXPECT_TRUE(caught.load());
}

} // namespace
