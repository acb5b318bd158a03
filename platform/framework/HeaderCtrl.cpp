/*
 * Registers the "SysHeader32" control class over a horizontal QHeaderView and answers questions
 * about its sections. Each query looks the widget up again from m_hWnd and reports failure if it
 * is not a header view.
 */
#include <framework/HeaderCtrl.h>

#include <framework/QtBridge.h>

#include <QtWidgets/QHeaderView>

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace {

QHeaderView* HeaderOf(HWND hWnd) {
    return qobject_cast<QHeaderView*>(AfxGetWidget(hWnd));
}

const bool g_registered = RegisterControlClass(
    "SysHeader32",
    [](const CControlCreateInfo& info) -> std::unique_ptr<CControlImpl> {
        auto* header = new QHeaderView(Qt::Horizontal, info.pParentWidget);
        return std::make_unique<CControlImpl>(info.hWnd, header);
    },
    []() -> CWnd* { return new CHeaderCtrl; });

} // namespace

// Gives -1 when there is no header, so that 0 still means a header without sections.
int CHeaderCtrl::GetItemCount() const {
    (void)g_registered;
    QHeaderView* header = HeaderOf(m_hWnd);
    return header != nullptr ? header->count() : -1;
}

std::string CHeaderCtrl::GetItemText(int nIndex) const {
    QHeaderView* header = HeaderOf(m_hWnd);
    if (header == nullptr || header->model() == nullptr || nIndex < 0 ||
        nIndex >= header->count()) {
        return {};
    }
    return AfxFromQString(
        header->model()->headerData(nIndex, Qt::Horizontal, Qt::DisplayRole).toString());
}

BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
    QHeaderView* header = HeaderOf(m_hWnd);
    if (header == nullptr || lpRect == nullptr || nIndex < 0 || nIndex >= header->count()) {
        return FALSE;
    }
    // The position is relative to the viewport and follows horizontal scrolling: a section at 100,
    // 50 wide, in a header scrolled by 30 gives left 70 and right 120.
    int left = header->sectionViewportPosition(nIndex);
    *lpRect = RECT{left, 0, left + header->sectionSize(nIndex), header->height()};
    return TRUE;
}
