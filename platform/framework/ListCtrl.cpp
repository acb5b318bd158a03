/*
 * Puts the list-view interface of CListCtrl on top of CListCtrlImpl, which holds the items,
 * columns and colours. Nearly every method fetches the implementation anew through Impl and, if
 * there is none, returns a neutral value such as FALSE, 0, -1 or null. The convenience overloads
 * fill an LVITEM or LVCOLUMN whose mask says which fields count, then go through the struct-taking
 * overload, so there is one path into the implementation. Image lists, the header and the label
 * editor are kept there as handles and turned back into framework objects on the way out.
 */
#include <framework/ListCtrl.h>

#include "ListCtrlImpl.h"

#include <framework/Edit.h>
#include <framework/HeaderCtrl.h>
#include <framework/ImageList.h>
#include <framework/QtBridge.h>

#include <QtWidgets/QAbstractScrollArea>

#include <cstring>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Ties the list-view class name to two factories: one makes the implementation for a new control,
// the other the CListCtrl object for a window that has none of its own.
const bool g_registered = RegisterControlClass(
    WC_LISTVIEWA,
    [](const CControlCreateInfo& info) -> std::unique_ptr<CControlImpl> {
        return std::make_unique<CListCtrlImpl>(info);
    },
    []() -> CWnd* { return new CListCtrl; });

} // namespace

// Looked up on each call and not cached, so the result follows m_hWnd. The cast gives null for a
// control of another kind, and callers must test for it.
CListCtrlImpl* CListCtrl::Impl() const {
    (void)g_registered;
    return dynamic_cast<CListCtrlImpl*>(AfxGetControlImpl(m_hWnd));
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr && pColumn != nullptr ? impl->InsertColumn(nCol, *pColumn) : -1;
}

// A width or subitem of -1 means "not given" and leaves its mask bit clear, so the implementation
// can tell it from a real value. With width 80 and subitem -1 the mask is text, format and width.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth,
                            int nSubItem) {
    LVCOLUMN col{};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = const_cast<LPSTR>(lpszColumnHeading);
    col.fmt = nFormat;
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->DeleteColumn(nCol) : FALSE;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->SetColumnWidth(nCol, cx) : FALSE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetColumnWidth(nCol) : 0;
}

// Null also when the header's window object is not a CHeaderCtrl, so callers must check even on a
// working list.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    CListCtrlImpl* impl = Impl();
    if (impl == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CHeaderCtrl*>(CWnd::FromHandle(impl->HeaderHwnd()));
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr && pItem != nullptr ? impl->InsertItem(*pItem) : -1;
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The other item overloads end here. Fields whose bit is missing from nMask are filled in all the
// same, but are not meant to be read.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    // The struct's text pointer is not const because reading calls use it as an output buffer;
    // here it is input only.
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->DeleteItem(nItem) : FALSE;
}

BOOL CListCtrl::DeleteAllItems() {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->DeleteAllItems() : FALSE;
}

int CListCtrl::GetItemCount() const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->Count() : 0;
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetItem(pItem) : FALSE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr && pItem != nullptr ? impl->SetItem(*pItem) : FALSE;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage,
                        UINT nState, UINT nStateMask, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

// Only the text bit is set, so the zeros passed for image, state and data are placeholders and not
// new values.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    return SetItem(nItem, nSubItem, LVIF_TEXT, lpszText, 0, 0, 0, 0);
}

// Reads the stored string directly, so no buffer length limits it. An item may hold fewer texts
// than there are columns; a missing one reads as empty, just like a missing item.
std::string CListCtrl::GetItemText(int nItem, int nSubItem) const {
    CListCtrlImpl* impl = Impl();
    const CListCtrlImpl::Item* item = impl != nullptr ? impl->At(nItem) : nullptr;
    if (item == nullptr || nSubItem < 0) {
        return {};
    }
    std::size_t sub = static_cast<std::size_t>(nSubItem);
    return sub < item->texts.size() ? item->texts[sub] : std::string();
}

// Copies into the caller's buffer and returns the length found there, so a text cut short by nLen
// reports its shortened length. A null buffer or a length of 0 gives 0.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    if (!GetItem(&item)) {
        // Leaves an empty string on failure, so a caller that ignores the result does not read old
        // buffer contents.
        if (lpszText != nullptr && nLen > 0) {
            lpszText[0] = '\0';
        }
        return 0;
    }
    return lpszText != nullptr && nLen > 0 ? static_cast<int>(std::strlen(lpszText)) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

// Returns 0 both for a missing item and for a stored 0; check the index first where the difference
// matters.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->SetState(nItem, nState, nMask) : FALSE;
}

// Uses just the state and stateMask of the struct; its mask and iItem are ignored in favour of
// nItem.
BOOL CListCtrl::SetItemState(int nItem, const LVITEM* pItem) {
    return pItem != nullptr ? SetItemState(nItem, pItem->state, pItem->stateMask) : FALSE;
}

// Bits outside nMask come back as 0, and a missing item looks like one with none of the asked
// states.
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    CListCtrlImpl* impl = Impl();
    const CListCtrlImpl::Item* item = impl != nullptr ? impl->At(nItem) : nullptr;
    return item != nullptr ? item->state & nMask : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetNextItem(nItem, nFlags) : -1;
}

UINT CListCtrl::GetSelectedCount() const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->SelectedCount() : 0;
}

// The state image index sits in bits 12 to 15: 0x2000 shifted by 12 is 2, checked, and 0x1000 is
// 1, unchecked. An item without a state image gives 0 and so counts as unchecked.
BOOL CListCtrl::GetCheck(int nItem) const {
    return (GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}

// Writes state image 2 or 1, matching what GetCheck reads. The mask covers only those bits, which
// keeps selection and focus out of the change.
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// Returns the list used before, so the caller can restore it. The result is null if there was
// none, or if that handle no longer has an owning CImageList. A null pImageList passes a null
// handle on.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    CListCtrlImpl* impl = Impl();
    if (impl == nullptr) {
        return nullptr;
    }
    HIMAGELIST old = impl->SetImageList(
        pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr, nImageListType);
    return CImageList::FromHandle(old);
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? CImageList::FromHandle(impl->GetImageList(nImageListType)) : nullptr;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->SetExtendedStyle(dwNewStyle) : 0;
}

DWORD CListCtrl::GetExtendedStyle() const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetExtendedStyle() : 0;
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
    CListCtrlImpl* impl = Impl();
    if (impl == nullptr) {
        return FALSE;
    }
    // Colour slots are chosen by number: 0 is the background, 1 the text and 2 the text
    // background. The getters must use the same numbers.
    impl->SetColor(0, cr);
    return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
    CListCtrlImpl* impl = Impl();
    if (impl == nullptr) {
        return FALSE;
    }
    impl->SetColor(1, cr);
    return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
    CListCtrlImpl* impl = Impl();
    if (impl == nullptr) {
        return FALSE;
    }
    impl->SetColor(2, cr);
    return TRUE;
}

// A missing control also gives 0, which is the COLORREF for black.
COLORREF CListCtrl::GetBkColor() const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetColor(0) : 0;
}

COLORREF CListCtrl::GetTextColor() const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetColor(1) : 0;
}

// Fills the rectangle with zeros when there is no control, so the caller never reads an
// uninitialised one.
void CListCtrl::GetClientRect(LPRECT lpRect) const {
    CListCtrlImpl* impl = Impl();
    if (impl != nullptr) {
        impl->GetClientRect(lpRect);
    } else if (lpRect != nullptr) {
        *lpRect = RECT{0, 0, 0, 0};
    }
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetItemRect(nItem, lpRect, nCode) : FALSE;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->EnsureVisible(nItem) : FALSE;
}

// Returns the item under pt, or -1, and describes the hit in pFlags if given. The flags are
// cleared first so that they are defined even when there is no control.
int CListCtrl::HitTest(POINT pt, UINT* pFlags) const {
    CListCtrlImpl* impl = Impl();
    if (pFlags != nullptr) {
        *pFlags = 0;
    }
    if (impl == nullptr) {
        return -1;
    }
    QWidget* w = AfxGetWidget(m_hWnd);
    auto* view = qobject_cast<QAbstractScrollArea*>(w);
    QPoint pos(pt.x, pt.y);
    if (view != nullptr) {
        // pt is relative to the whole widget, but the implementation expects viewport coordinates.
        // If the viewport starts 24 pixels down, below the header, the point (10, 30) becomes (10,
        // 6); without this, hits would land on a lower row.
        pos = view->viewport()->mapFrom(view, pos);
    }
    bool onCheck = false;
    int item = impl->HitTest(pos, &onCheck, nullptr);
    // A miss gives 0x1, the check box 0x8, and any other part of an item 0x4.
    if (pFlags != nullptr) {
        *pFlags = item < 0 ? 0x1u /* LVHT_NOWHERE */ : (onCheck ? 0x8u : 0x4u);
    }
    return item;
}

int CListCtrl::GetTopIndex() const {
    CListCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->TopIndex() : 0;
}

// Starts editing and returns the editor's object, or null if no editor was opened or its object is
// not a CEdit.
CEdit* CListCtrl::EditLabel(int nItem) {
    CListCtrlImpl* impl = Impl();
    if (impl == nullptr) {
        return nullptr;
    }
    HWND hEdit = impl->EditLabel(nItem);
    return hEdit != nullptr ? dynamic_cast<CEdit*>(CWnd::FromHandle(hEdit)) : nullptr;
}

CEdit* CListCtrl::GetEditControl() const {
    CListCtrlImpl* impl = Impl();
    HWND hEdit = impl != nullptr ? impl->EditControl() : nullptr;
    return hEdit != nullptr ? dynamic_cast<CEdit*>(CWnd::FromHandle(hEdit)) : nullptr;
}

// Ends the edit without committing. FALSE means nothing was being edited.
BOOL CListCtrl::CancelEditLabel() {
    CListCtrlImpl* impl = Impl();
    if (impl == nullptr || impl->EditControl() == nullptr) {
        return FALSE;
    }
    impl->EndEdit(false);
    return TRUE;
}
