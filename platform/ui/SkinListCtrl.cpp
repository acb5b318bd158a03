/*
 * Recolours a list view and can give it back the colours it had. InitListCtrl saves the current
 * colours and has to succeed before SetColors does anything; FreeListCtrl restores them and ends
 * that state until the next InitListCtrl.
 */
#include <ui/SkinListCtrl.h>

#include <framework/QtBridge.h>

#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

IMPLEMENT_DYNAMIC(CSkinListCtrl, CListCtrl)

namespace {

// A COLORREF holds red in its lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor FromColorRef(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The selection colours are the widget's palette (the list's own colours are
// the list's text and background colours).
void SetSelectionColors(QWidget* pWidget, const QColor& text, const QColor& back) {
    QPalette pal = pWidget->palette();
    // Both groups are set so that the selection keeps its colours when the list's window is not
    // the active one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::HighlightedText, text);
        pal.setColor(group, QPalette::Highlight, back);
    }
    pWidget->setPalette(pal);
}

} // namespace

CSkinListCtrl::CSkinListCtrl()
    : m_bInitialised(FALSE), m_clrOwnText(0), m_clrOwnBack(0), m_clrOwnTextBack(0) {}

CSkinListCtrl::~CSkinListCtrl() = default;

BOOL CSkinListCtrl::InitListCtrl() {
    // A second call is refused, as it would save the colours set by SetColors as the list's own.
    if (m_bInitialised || AfxGetWidget(m_hWnd) == nullptr)
        return FALSE;
    m_clrOwnText = GetTextColor();
    m_clrOwnBack = GetBkColor();
    m_clrOwnTextBack = m_clrOwnBack;
    m_bInitialised = TRUE;
    return TRUE;
}

BOOL CSkinListCtrl::FreeListCtrl() {
    if (!m_bInitialised)
        return FALSE;
    // Cleared before the widget is looked up, so the state ends even when the window is already
    // gone.
    m_bInitialised = FALSE;
    QWidget* pWidget = AfxGetWidget(m_hWnd);
    if (pWidget == nullptr)
        return TRUE;
    SetTextColor(m_clrOwnText);
    SetBkColor(m_clrOwnBack);
    SetTextBkColor(m_clrOwnTextBack);
    // An empty palette drops the selection colours set on the widget, which then inherits its
    // palette again.
    pWidget->setPalette(QPalette());
    return TRUE;
}

BOOL CSkinListCtrl::SetColors(COLORREF clrText, COLORREF clrBack, COLORREF clrSelText,
                              COLORREF clrSelBack) {
    QWidget* pWidget = AfxGetWidget(m_hWnd);
    if (!m_bInitialised || pWidget == nullptr)
        return FALSE;
    SetTextColor(clrText);
    SetBkColor(clrBack);
    SetTextBkColor(clrBack);
    SetSelectionColors(pWidget, FromColorRef(clrSelText), FromColorRef(clrSelBack));
    return TRUE;
}
