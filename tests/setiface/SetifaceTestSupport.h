// Helpers for tests that use the setup interface as the product does, for
// this folder and for the tests of the pages that call it:
//  - CSetifaceModule loads "Setup\setiface.dll" of the program folder by path
//    and finds its procedures by name, as the pages do;
//  - CWorkerThread runs a procedure on a thread made with CreateThread while
//    the test's thread, the UI thread, keeps its event loop running;
//  - CLoopbackProxy starts loopback_proxy.py (an origin web server and an
//    HTTP and SOCKS4 proxy on loopback) with the system's /usr/bin/python3;
//  - SetifaceTest is a fixture with a fresh copy of the demo product folder
//    (English and German installed, French as a package) and the base and UI
//    libraries brought up as cfpInitLibrary does.
#pragma once

#include <ChildProcess.h>
#include <ProductFolder.h>

#include <win32/WinTypes.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

class CSetifaceModule {
public:
    // Loads <program folder>/Setup/setiface.dll (the program folder of now).
    CSetifaceModule();
    ~CSetifaceModule();
    CSetifaceModule(const CSetifaceModule&) = delete;
    CSetifaceModule& operator=(const CSetifaceModule&) = delete;

    HMODULE Handle() const { return m_hModule; }
    // The procedure through basGetProcAddress, or null.
    template <typename F> F Proc(const char* name) const {
        return reinterpret_cast<F>(RawProc(name));
    }

private:
    FARPROC RawProc(const char* name) const;
    HMODULE m_hModule = nullptr;
};

class CWorkerThread {
public:
    explicit CWorkerThread(std::function<void()> body);
    // Waits for the thread (without running the event loop) and closes it.
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    HANDLE Handle() const { return m_hThread; }
    bool Done() const { return m_done.load(); }
    // Runs the event loop until the body has returned; false at the time-out.
    bool WaitDone(int timeoutMs = 10000) const;
    // The handle, which the caller now owns (for basStopThread).
    HANDLE Release();

private:
    static DWORD Run(LPVOID self);
    std::function<void()> m_body;
    std::atomic<bool> m_done{false};
    HANDLE m_hThread = nullptr;
};

class CLoopbackProxy {
public:
    // False with a reason in Error() when the proxy did not come up.
    bool Start();
    const std::string& Error() const { return m_error; }
    int OriginPort() const { return m_nOrigin; }
    int ProxyPort() const { return m_nProxy; }
    // http://127.0.0.1:<origin port><path>
    std::string OriginUrl(const std::string& path = "/probe") const;
    // The next request the proxy passed on ("HTTP HEAD http://...",
    // "SOCKS4 127.0.0.1:port"), "" when none came within the time.
    std::string NextRequest(int timeoutMs = 5000);

private:
    CChildProcess m_process;
    int m_nOrigin = 0;
    int m_nProxy = 0;
    std::string m_error;
};

// A loopback port that nothing listens on (bound once, then closed).
int ClosedLoopbackPort();

class CAutomation;

class SetifaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls call on a worker thread, as the pages call the procedures, while
    // driver answers the dialog with template nTemplateID on the UI thread
    // (the test's); call's result. Fails the test when the worker does not
    // end or the driver left windows open.
    static DWORD CallWithDialog(int nTemplateID, const std::function<DWORD()>& call,
                                const std::function<void(CAutomation&)>& driver);

    CProductFolder m_product;
    bool m_bUp = false;
};
