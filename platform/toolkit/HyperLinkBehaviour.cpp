#include "HyperLinkBehaviour.h"

#include "SheetWhenShown.h"
#include "UrlOpener.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

CHyperLinkBehaviour::CHyperLinkBehaviour(QWidget* pWidget, HWND hWnd)
    : QObject(pWidget), m_hWnd(hWnd) {
    const QString link = pWidget->palette().color(QPalette::Link).name();
    const QString visited = pWidget->palette().color(QPalette::LinkVisited).name();
    // A sheet of its own: it wins over a skin's rules, so the link keeps its
    // look in a skinned dialog. Its colours are the ones the link has now.
    ToolkitSetSheetWhenShown(pWidget, QStringLiteral("* { color: %1; text-decoration: underline; "
                                                     "border: 1px solid transparent; }"
                                                     "*:focus { border: 1px dotted %1; }"
                                                     "*:hover { color: %2; }"
                                                     "*:disabled { color: palette(mid); }")
                                          .arg(link, visited));
    pWidget->setProperty("tarvoOwnLook", true);
    pWidget->setCursor(Qt::PointingHandCursor);
    // A label's interaction flags set its focus policy; the link's own comes
    // after them.
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        pLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    pWidget->setFocusPolicy(Qt::StrongFocus);
    if (pWidget->accessibleDescription().isEmpty())
        pWidget->setAccessibleDescription(QStringLiteral("link"));
    pWidget->installEventFilter(this);
}

void CHyperLinkBehaviour::Activate() {
    CWnd* pLink = CWnd::FromHandle(m_hWnd);
    const WPARAM wParam = pLink != nullptr ? static_cast<WPARAM>(pLink->GetDlgCtrlID()) : 0;
    if (m_hTarget != nullptr && m_nMessage != 0)
        ::PostMessage(m_hTarget, m_nMessage, wParam, reinterpret_cast<LPARAM>(m_hWnd));
    if (!m_url.empty())
        CUrlOpener::Open(m_url);
}

bool CHyperLinkBehaviour::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched != parent())
        return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() != Qt::LeftButton)
            return false;
        m_bPressed = true;
        pWidget->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() != Qt::LeftButton || !m_bPressed)
            return false;
        m_bPressed = false;
        // A press that is dragged off the link and released there is no click.
        if (pWidget->rect().contains(pMouse->position().toPoint()))
            Activate();
        return true;
    }
    case QEvent::ShortcutOverride: {
        // Enter belongs to the focused link, not to the dialog's default button.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) {
            pEvent->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const int key = pKey->key();
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            pKey->modifiers() == Qt::NoModifier) {
            if (!pKey->isAutoRepeat())
                Activate();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
