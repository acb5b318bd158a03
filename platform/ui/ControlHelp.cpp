#include "ControlHelp.h"

#include "UiHelpViewer.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>
#include <ui/kivUInt.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

CControlHelp::CControlHelp(HWND hWnd, const DWORD* pHelpIDs, const DWORD* pdwFallbackTopic)
    : m_hWnd(hWnd), m_pHelpIDs(pHelpIDs), m_pdwFallbackTopic(pdwFallbackTopic) {
    QWidget* pWidget = AfxGetWidget(hWnd);
    if (pWidget == nullptr || pHelpIDs == nullptr)
        return;
    setParent(pWidget);
    // The key events of the controls pass through the application's filter
    // before the focused control sees them; only those inside this window
    // are taken.
    qApp->installEventFilter(this);
}

DWORD CControlHelp::HelpIDOf(int nControlID) const {
    if (m_pHelpIDs == nullptr)
        return 0;
    for (const DWORD* p = m_pHelpIDs; p[0] != 0; p += 2)
        if (static_cast<int>(p[0]) == nControlID)
            return p[1];
    return 0;
}

bool CControlHelp::OpenHelpFor(int nControlID) {
    const DWORD dwHelpID = HelpIDOf(nControlID);
    if (dwHelpID == 0)
        return false;
    DWORD dwTopic = dwHelpID;
    if (m_pdwFallbackTopic != nullptr && *m_pdwFallbackTopic != 0 &&
        !CUiHelpViewer::HasTopic(dwHelpID))
        dwTopic = *m_pdwFallbackTopic;
    usiHelp(dwTopic, m_hWnd);
    return true;
}

bool CControlHelp::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const bool bF1 = pEvent->type() == QEvent::KeyPress &&
                     static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_F1 &&
                     static_cast<QKeyEvent*>(pEvent)->modifiers() == Qt::NoModifier;
    const bool bWhatsThis = pEvent->type() == QEvent::WhatsThis;
    if (!bF1 && !bWhatsThis)
        return false;
    auto* pTarget = qobject_cast<QWidget*>(pWatched);
    QWidget* pWindow = AfxGetWidget(m_hWnd);
    if (pTarget == nullptr || pWindow == nullptr || !pWindow->isAncestorOf(pTarget))
        return false;
    // The control is the nearest window below this one (an inner widget of a
    // list, say, belongs to the list).
    HWND hControl = AfxFindHwnd(pTarget);
    CWnd* pControl = CWnd::FromHandle(hControl);
    if (pControl == nullptr || hControl == m_hWnd)
        return false;
    return OpenHelpFor(pControl->GetDlgCtrlID());
}
