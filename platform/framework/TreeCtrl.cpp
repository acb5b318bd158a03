/*
 * Forwards the calls of CTreeCtrl to the CTreeCtrlImpl that belongs to its window, where the items
 * live. The implementation is looked up again at each call, and without one the methods return
 * null, FALSE, 0 or an empty string. The InsertItem overloads all end in the one that takes a
 * TVINSERTSTRUCT. Most accessors for a single property fill a TVITEM whose mask names just the
 * fields concerned and pass it through GetItem or SetItem, and the navigation methods are
 * GetNextItem with a fixed TVGN_ code.
 */
#include <framework/TreeCtrl.h>

#include "TreeCtrlImpl.h"

#include <framework/ImageList.h>
#include <framework/QtBridge.h>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// Registered during static initialization with two factories: the first builds the implementation
// behind a new window, the second a CTreeCtrl object for it.
const bool g_registered = RegisterControlClass(
    WC_TREEVIEWA,
    [](const CControlCreateInfo& info) -> std::unique_ptr<CControlImpl> {
        return std::make_unique<CTreeCtrlImpl>(info);
    },
    []() -> CWnd* { return new CTreeCtrl; });

} // namespace

// The dynamic_cast gives null when the window has no implementation or is another kind of control,
// so callers must test the result.
CTreeCtrlImpl* CTreeCtrl::Impl() const {
    (void)g_registered;
    return dynamic_cast<CTreeCtrlImpl*>(AfxGetControlImpl(m_hWnd));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    CTreeCtrlImpl* impl = Impl();
    // Only the normal image list is supported; another type changes nothing and returns null.
    if (impl == nullptr || nImageListType != TVSIL_NORMAL) {
        return nullptr;
    }
    // A null pImageList takes the current list away. The previous one is handed back and not
    // destroyed.
    HIMAGELIST old =
        impl->SetImageList(pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr);
    return CImageList::FromHandle(old);
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    CTreeCtrlImpl* impl = Impl();
    if (impl == nullptr || nImageListType != TVSIL_NORMAL) {
        return nullptr;
    }
    return CImageList::FromHandle(impl->GetImageList());
}

// Returns null without a control or a struct, and also when the implementation cannot find the
// given parent or the item to insert after.
HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* lpInsertStruct) {
    CTreeCtrlImpl* impl = Impl();
    if (impl == nullptr || lpInsertStruct == nullptr) {
        return nullptr;
    }
    return impl->Insert(*lpInsertStruct);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage,
                                UINT nState, UINT nStateMask, LPARAM lParam, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    // Zeroed first, so that fields not set below have a defined value.
    TVINSERTSTRUCT ins{};
    ins.hParent = hParent;
    ins.hInsertAfter = hInsertAfter;
    ins.item.mask = nMask;
    // The struct's text pointer is not const, but Insert only copies the string, so the caller's
    // text is not written to and need not outlive the call.
    ins.item.pszText = const_cast<LPSTR>(lpszItem);
    ins.item.iImage = nImage;
    ins.item.iSelectedImage = nSelectedImage;
    ins.item.state = nState;
    ins.item.stateMask = nStateMask;
    ins.item.lParam = lParam;
    return InsertItem(&ins);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    // The zeros for images, state and lParam are placeholders: the mask names only the text, so
    // Insert does not read them and the record keeps its defaults.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage,
                      0, 0, 0, hParent, hInsertAfter);
}

// A null handle does not mean "nothing" here: the implementation treats it like TVI_ROOT and
// clears the whole tree. Check the result of a lookup before passing it on.
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->Delete(hItem) : FALSE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    return DeleteItem(TVI_ROOT);
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetItem(pItem) : FALSE;
}

BOOL CTreeCtrl::SetItem(const TVITEM* pItem) {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr && pItem != nullptr ? impl->SetItem(*pItem) : FALSE;
}

// Reads the record directly, without a TVITEM, so there is no text buffer to size. An unknown
// handle and an item with an empty text both give an empty string.
std::string CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    CTreeCtrlImpl* impl = Impl();
    CTreeCtrlImpl::Item* item = impl != nullptr ? impl->Find(hItem) : nullptr;
    return item != nullptr ? item->text : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem) {
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = hItem;
    tv.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(&tv);
}

// A result of 0 can mean either a stored 0 or an item that was not found; use GetItem where the
// two must be told apart.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = hItem;
    return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    TVITEM tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = hItem;
    tv.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&tv);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = hItem;
    // On failure both output arguments keep the values the caller gave them.
    if (!GetItem(&tv)) {
        return FALSE;
    }
    nImage = tv.iImage;
    nSelectedImage = tv.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    TVITEM tv{};
    // Both images are set together; to change one alone, read the other first with GetItemImage.
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = hItem;
    tv.iImage = nImage;
    tv.iSelectedImage = nSelectedImage;
    return SetItem(&tv);
}

// Also returns 0 when the item cannot be read, which looks the same as none of the asked bits
// being set.
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    TVITEM tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = hItem;
    tv.stateMask = nStateMask;
    return GetItem(&tv) ? tv.state : 0;
}

// nStateMask names the bits to change and nState gives their new values. An nState of 0 with
// TVIS_BOLD as the mask asks for bold to be turned off.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    TVITEM tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = hItem;
    tv.state = nState;
    tv.stateMask = nStateMask;
    return SetItem(&tv);
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->Expand(hItem, nCode) : FALSE;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetNext(hItem, nCode) : nullptr;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    // The root, the first visible item and the selected item depend on the tree alone, so these
    // three lookups pass no starting item.
    return GetNextItem(nullptr, TVGN_ROOT);
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_CHILD);
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_NEXT);
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PREVIOUS);
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PARENT);
}
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_NEXTVISIBLE);
}
HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return GetNextItem(nullptr, TVGN_CARET);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    TVITEM tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = hItem;
    // The && binds before the ?:, so a failed GetItem gives FALSE whatever cChildren holds.
    return GetItem(&tv) && tv.cChildren != 0 ? TRUE : FALSE;
}

UINT CTreeCtrl::GetCount() const {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->Count() : 0;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->Select(hItem) : FALSE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
    if (nCode == TVGN_CARET) {
        return SelectItem(hItem);
    }
    return Impl() != nullptr ? TRUE : FALSE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->EnsureVisible(hItem) : FALSE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    CTreeCtrlImpl* impl = Impl();
    return impl != nullptr ? impl->GetItemRect(hItem, lpRect, bTextOnly) : FALSE;
}
