#include <ui/Static3d.h>

#include "Static3dPainter.h"

#include <framework/QtBridge.h>
#include <framework/Resources.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// The painter is a child of the control's widget and goes with it.
struct CStatic3d::CPainterRef {
    QPointer<CStatic3dPainter> p;
};

IMPLEMENT_DYNAMIC(CStatic3d, CStatic)

CStatic3d::CStatic3d() : m_hIcon(nullptr), m_pPainter(std::make_unique<CPainterRef>()) {}

CStatic3d::~CStatic3d() {
    if (!m_pPainter->p.isNull())
        m_pPainter->p->SetIcon(nullptr);
    if (m_hIcon != nullptr)
        DestroyIcon(m_hIcon);
}

void CStatic3d::Install() {
    if (!m_pPainter->p.isNull() || m_hWnd == nullptr)
        return;
    QWidget* pWidget = AfxGetWidget(m_hWnd);
    if (pWidget == nullptr)
        return;
    m_pPainter->p = new CStatic3dPainter(pWidget, m_hWnd);
    m_pPainter->p->SetIcon(m_hIcon);
}

void CStatic3d::SetCaptionIcon(HICON hIcon) {
    if (hIcon == m_hIcon)
        return;
    HICON hOld = m_hIcon;
    m_hIcon = hIcon;
    Install();
    if (!m_pPainter->p.isNull())
        m_pPainter->p->SetIcon(hIcon);
    if (hOld != nullptr)
        DestroyIcon(hOld);
}

LRESULT CStatic3d::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The framework binds the object without telling it; the first message
    // that reaches it (a text, a move) takes over the drawing.
    Install();
    const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
    if (message == WM_SETTEXT) {
        if (QWidget* pWidget = AfxGetWidget(m_hWnd)) {
            // The bar names the page shown; a screen reader reads it.
            pWidget->setAccessibleName(
                AfxStripMnemonic(AfxToQString(lParam ? reinterpret_cast<LPCSTR>(lParam) : "")));
            pWidget->update();
        }
    }
    return result;
}
