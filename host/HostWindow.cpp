/*
 * Gives the host a window handle and records the messages that arrive there. OnMessage appends to
 * two parallel vectors under m_lock, and TakeReceived marks entries as used without removing them,
 * so Received still returns the full history. Current publishes the object only after the attach
 * succeeded.
 */
#include "HostWindow.h"

#include <framework/FrontEndWindow.h>
#include <win32/WinError.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<CHostWindow*> g_pCurrent{nullptr};

} // namespace

CHostWindow::CHostWindow() {
    if (QApplication::instance() == nullptr)
        return;
    m_pWidget = std::make_unique<QWidget>();
    m_pWidget->setWindowTitle(QStringLiteral("cfgp-host"));
    m_hWnd = AfxAttachFrontEndWindow(m_pWidget.get(), &CHostWindow::OnMessage, this);
    if (m_hWnd == nullptr) {
        std::fprintf(stderr, "cfgp-host: no window of its own (code %u); hWndParent stays null\n",
                     GetLastError());
        m_pWidget.reset();
        return;
    }
    g_pCurrent = this;
}

CHostWindow::~CHostWindow() {
    // Unpublished first, so that Current stops handing out the object before it is torn down. The
    // widget is a member and outlives this body, so it still exists during the detach.
    g_pCurrent = nullptr;
    if (m_hWnd != nullptr)
        AfxDetachFrontEndWindow(m_hWnd);
}

CHostWindow* CHostWindow::Current() {
    return g_pCurrent.load();
}

intptr_t CHostWindow::OnMessage(void* pContext, HWND, uint32_t message, uintptr_t, intptr_t) {
    auto* self = static_cast<CHostWindow*>(pContext);
    std::printf("message %u\n", message);
    // Redirected output is buffered in blocks; the flush makes the line visible at once.
    std::fflush(stdout);
    std::lock_guard<std::mutex> g(self->m_lock);
    self->m_received.push_back(message);
    self->m_taken.push_back(false);
    return 0;
}

bool CHostWindow::TakeReceived(UINT nMessage) {
    std::lock_guard<std::mutex> g(m_lock);
    // With 5, 5 received, two calls for 5 succeed, taking index 0 and then 1, and a third returns
    // false.
    for (std::size_t i = 0; i < m_received.size(); ++i)
        if (m_received[i] == nMessage && !m_taken[i]) {
            m_taken[i] = true;
            return true;
        }
    return false;
}

std::vector<UINT> CHostWindow::Received() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_received;
}
