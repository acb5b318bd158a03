/*
 * Keeps the link's click target, message and address in the control object and passes them to a
 * CHyperLinkBehaviour on the control's widget. The settings may come before a window is bound, so
 * the setters store them first and then call Install, which does nothing until there is a window.
 * WindowProc tries again with each message.
 */
#include <toolkit/HyperLink.h>

#include "HyperLinkBehaviour.h"
#include "UrlOpener.h"

#include <framework/QtBridge.h>

#include <QtCore/QPointer>

// The behaviour is owned by the control's widget and goes with it.
struct CorvHyperLink::CBehaviourRef {
    QPointer<CHyperLinkBehaviour> p;
};

IMPLEMENT_DYNAMIC(CorvHyperLink, CStatic)

CorvHyperLink::CorvHyperLink()
    : m_pBehaviour(std::make_unique<CBehaviourRef>()), m_hTarget(nullptr), m_nMessage(0) {}

CorvHyperLink::~CorvHyperLink() = default;

// May be called any number of times. The QPointer turns null when the widget takes its behaviour
// with it, so an object bound to a new window gets a new behaviour, filled from the stored
// settings.
void CorvHyperLink::Install() {
    if (!m_pBehaviour->p.isNull() || m_hWnd == nullptr)
        return;
    QWidget* pWidget = AfxGetWidget(m_hWnd);
    if (pWidget == nullptr)
        return;
    m_pBehaviour->p = new CHyperLinkBehaviour(pWidget, m_hWnd);
    m_pBehaviour->p->SetAction(m_hTarget, m_nMessage);
    m_pBehaviour->p->SetURL(m_url);
}

void CorvHyperLink::SetClickAction(HWND hWnd, UINT nMessage) {
    m_hTarget = hWnd;
    m_nMessage = nMessage;
    Install();
    if (!m_pBehaviour->p.isNull())
        m_pBehaviour->p->SetAction(hWnd, nMessage);
}

void CorvHyperLink::SetClickAction(CWnd* pWnd, UINT nMessage) {
    // The handle is read now, so a pWnd without a window yet gives a null target, and a click then
    // posts nothing.
    SetClickAction(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, nMessage);
}

void CorvHyperLink::SetURL(LPCSTR lpszURL) {
    m_url = lpszURL != nullptr ? lpszURL : "";
    Install();
    if (!m_pBehaviour->p.isNull())
        m_pBehaviour->p->SetURL(m_url);
}

std::string CorvHyperLink::GetURL() const {
    return m_url;
}

bool CorvHyperLink::IsOpenableURL(const std::string& url) {
    return CUrlOpener::IsAllowed(url);
}

void CorvHyperLink::SetUrlOpener(UrlOpener opener) {
    CUrlOpener::Set(std::move(opener));
}

LRESULT CorvHyperLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The framework binds the object without telling it; the first message
    // that reaches it takes the link over.
    Install();
    return CStatic::WindowProc(message, wParam, lParam);
}
