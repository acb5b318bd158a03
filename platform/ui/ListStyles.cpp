// usiExtendedStyles: the list-view extended styles of a list window.
#include <framework/ListCtrl.h>
#include <ui/kivUInt.h>

// Takes effect when the handle belongs to a CListCtrl object. A null or other window fails with
// ERROR_INVALID_WINDOW_HANDLE, and the class check is what makes the cast valid.
BOOL usiExtendedStyles(HWND hList, DWORD dwStyles) {
    CWnd* pWnd = CWnd::FromHandle(hList);
    auto* pList = pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CListCtrl))
                      ? static_cast<CListCtrl*>(pWnd)
                      : nullptr;
    if (pList == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    pList->SetExtendedStyle(dwStyles);
    return TRUE;
}
