/*
 * Runs setup interface procedures on a worker thread while the test's own thread keeps handling
 * events and drives the dialog they open. CallWithDialog ties this together: it prepares the
 * driver, starts the worker, waits with the event loop running and then collects the driver's
 * problems. The module is found through the program folder, so the product folder must be in place
 * before it is loaded. The proxy helpers supply real loopback ports, known only after a successful
 * Start.
 */
#include "SetifaceTestSupport.h"

#include "QtWait.h"

#include <base/kivBase.h>
#include <framework/Automation.h>
#include <ui/kivUInt.h>
#include <win32/Module.h>
#include <win32/Thread.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

CSetifaceModule::CSetifaceModule() {
    char szPath[260];
    basCreatePath(fsGetTarvoProgramPath(), "Setup\\setiface.dll", szPath, sizeof szPath);
    m_hModule = LoadLibraryExA(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

CSetifaceModule::~CSetifaceModule() {
    if (m_hModule != nullptr)
        FreeLibrary(m_hModule);
}

FARPROC CSetifaceModule::RawProc(const char* name) const {
    return m_hModule != nullptr ? basGetProcAddress(m_hModule, name) : nullptr;
}

CWorkerThread::CWorkerThread(std::function<void()> body) : m_body(std::move(body)) {
    // The thread may run at once, so it is started in the constructor's body, when m_body and
    // m_done are already initialised.
    m_hThread = CreateThread(nullptr, 0, &CWorkerThread::Run, this, 0, nullptr);
}

CWorkerThread::~CWorkerThread() {
    if (m_hThread != nullptr) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
}

DWORD CWorkerThread::Run(LPVOID self) {
    auto* w = static_cast<CWorkerThread*>(self);
    w->m_body();
    // Set after the body has returned, so whoever sees Done() can use its results; the thread
    // itself may still be ending.
    w->m_done = true;
    return 0;
}

bool CWorkerThread::WaitDone(int timeoutMs) const {
    return WaitForCondition([this] { return Done(); }, timeoutMs);
}

HANDLE CWorkerThread::Release() {
    HANDLE h = m_hThread;
    // Clearing the member keeps the destructor from waiting for or closing a handle the caller now
    // owns.
    m_hThread = nullptr;
    return h;
}

bool CLoopbackProxy::Start() {
    const std::string script = std::string(CFGP_SOURCE_DIR) + "/tests/setiface/loopback_proxy.py";
    if (!m_process.Start("/usr/bin/python3", {script})) {
        m_error = "cannot start /usr/bin/python3";
        return false;
    }
    // The script reports the origin's port first and the proxy's second, each after the first
    // space of its line.
    for (int* port : {&m_nOrigin, &m_nProxy}) {
        const std::string line = m_process.ReadLine(10000);
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) {
            m_error = "the proxy script said \"" + line + "\"";
            return false;
        }
        *port = std::stoi(line.substr(space + 1));
    }
    return true;
}

std::string CLoopbackProxy::OriginUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_nOrigin) + path;
}

std::string CLoopbackProxy::NextRequest(int timeoutMs) {
    return m_process.ReadLine(timeoutMs);
}

int ClosedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // Port 0 lets the system pick a free port, which getsockname then reads; 0 is returned if
    // either call fails.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

DWORD SetifaceTest::CallWithDialog(int nTemplateID, const std::function<DWORD()>& call,
                                   const std::function<void(CAutomation&)>& driver) {
    std::atomic<DWORD> code{0xDEADBEEF};
    CDriverHandle h = RunDriver([&](CAutomation& am) {
        ASSERT_TRUE(am.WaitForDialog(nTemplateID)) << "the dialog did not open";
        driver(am);
    });
    CWorkerThread worker([&] { code = call(); });
    EXPECT_TRUE(worker.WaitDone()) << "the worker did not end";
    h.Join();
    EXPECT_EQ(h.Problems(), "");
    return code.load();
}

void SetifaceTest::SetUp() {
    ASSERT_TRUE(m_product.Ok()) << m_product.Error();
    ASSERT_EQ(basInitLibrary(1), 0u);
    ASSERT_EQ(usiInitLibrary(0), 0u);
    // Set last, so TearDown, which runs even after a failed SetUp, frees the libraries only when
    // both came up.
    m_bUp = true;
}

void SetifaceTest::TearDown() {
    EXPECT_EQ(AfxCloseLeftWindows(), "");
    if (m_bUp) {
        usiFreeLibrary();
        basFreeLibrary();
    }
}
