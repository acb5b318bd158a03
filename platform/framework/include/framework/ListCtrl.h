// CListCtrl: list views in report view (window class "SysListView32").
//
// Items are addressed by index, columns by number; item 0 of a row is its
// label (column 0), the others are its sub-items. The items with their texts,
// images, data and states live in the window, so every CListCtrl object
// attached to the window sees the same list.
//
// Notifications reach the parent as WM_NOTIFY, as on the target system:
// - LVN_ITEMCHANGING (a non-zero result refuses the change) and
//   LVN_ITEMCHANGED (NMLISTVIEW with uOldState, uNewState, uChanged
//   LVIF_STATE) whenever an item's state changes: by the user (clicks,
//   ctrl-clicks, keys, a click on the check box) and also by SetItemState and
//   SetItem. Texts, images and data changed by the program, inserted items
//   and deleted items send no item-changed notification.
// - NM_CLICK and NM_DBLCLK (NMITEMACTIVATE with iItem, -1 on empty space)
//   after a click or double click; NM_RCLICK for the right button.
// - LVN_KEYDOWN (NMLVKEYDOWN with wVKey) for every key the list receives
//   before the list acts on it; Enter, Escape and Tab belong to the dialog.
// - LVN_BEGINLABELEDIT (a non-zero result refuses the edit) and
//   LVN_ENDLABELEDIT (NMLVDISPINFO; item.pszText is null when the edit was
//   cancelled with Escape, else the new text, after Enter or when the editor
//   lost the focus). A non-zero result of LVN_ENDLABELEDIT makes the new text
//   the item's label; with 0 the label stays (the handler may set it).
// - LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS (a non-zero result
//   of the last one spares the per-item notifications).
//
// Mouse and keys as on the target system: a click selects the item alone and
// focuses it; Ctrl+click toggles it and Shift+click selects a range (unless
// LVS_SINGLESEL); a click on empty space clears the selection and keeps the
// focus; Up, Down, Home, End, Page Up and Page Down move the focus and the
// selection (Ctrl moves the focus only, Shift extends); Ctrl+Space toggles
// the focused item's selection; with LVS_EX_CHECKBOXES, Space and a click on
// the check box toggle the state image between 1 (unchecked) and 2
// (checked). With LVS_EDITLABELS, F2 or a second, slow click on the selected
// item starts editing the label; EditLabel works without the style.
//
// Differences on purpose: only the report view exists (the other views are
// shown as a report with one column); there are no sub-item images, no
// owner data and no sorting styles; state images other than the check boxes
// are not drawn. Without LVS_EX_FULLROWSELECT only the label is highlighted
// and a click on a sub-item counts as empty space.
#pragma once

#include <framework/Wnd.h>

#include <string>

class CEdit;
class CHeaderCtrl;
class CImageList;
class CListCtrlImpl;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    // ---- columns
    // mask LVCF_TEXT, LVCF_WIDTH, LVCF_FMT (LVCFMT_LEFT/RIGHT/CENTER); a column
    // without a width gets one that fits its heading. Returns the new
    // column's index (nCol, or the column count when nCol is beyond it), -1 on
    // failure.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    // cx in pixels, or LVSCW_AUTOSIZE (as wide as the widest entry) or
    // LVSCW_AUTOSIZE_USEHEADER (the wider of entries and heading; the last
    // column also fills what is left of the client area).
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    // The list's header; its object lives as long as the list window.
    CHeaderCtrl* GetHeaderCtrl() const;

    // ---- items
    // mask LVIF_TEXT, LVIF_IMAGE, LVIF_PARAM, LVIF_STATE at iItem (clamped to
    // the item count). With LVS_EX_CHECKBOXES an item without a state image
    // gets image 1 (unchecked). Returns the new index, or -1.
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                   LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;

    // LVIF_TEXT of iSubItem (copied into pszText, at most cchTextMax - 1
    // bytes cut at a character boundary, always terminated), LVIF_IMAGE,
    // LVIF_PARAM, LVIF_STATE (state & stateMask).
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    std::string GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;

    // LVIS_SELECTED, LVIS_FOCUSED (one item at most), LVIS_STATEIMAGEMASK;
    // nItem -1: every item. Sends LVN_ITEMCHANGING/LVN_ITEMCHANGED for each
    // item whose state changes (also for the item that loses the focus, or
    // the selection under LVS_SINGLESEL).
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, const LVITEM* pItem);
    UINT GetItemState(int nItem, UINT nMask) const;
    // The next item after nItem (-1: from the start) that has every state the
    // flags name (LVNI_SELECTED and LVNI_FOCUSED together: both), or any item
    // for LVNI_ALL; LVNI_ABOVE searches backwards. -1 when there is none.
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    // The state image (1 unchecked, 2 checked) as a check state.
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

    // ---- looks
    // LVSIL_SMALL (the item images) or LVSIL_STATE; returns the previous
    // list's object or null. The list does not own the image list.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    // LVS_EX_CHECKBOXES and LVS_EX_FULLROWSELECT take effect, other bits are
    // kept; returns the previous styles. Switching check boxes on gives every item
    // without a state image the unchecked one.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const;
    BOOL SetBkColor(COLORREF cr);
    BOOL SetTextColor(COLORREF cr);
    BOOL SetTextBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    COLORREF GetTextColor() const;

    // ---- geometry
    // The client area as on the target system: inside the border, header
    // included, without a scroll bar that is shown.
    void GetClientRect(LPRECT lpRect) const;
    // The item's row (LVIR_BOUNDS), icon (LVIR_ICON) or label (LVIR_LABEL) in
    // client coordinates.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    // The item under a point in client coordinates, or -1.
    int HitTest(POINT pt, UINT* pFlags = nullptr) const;
    int GetTopIndex() const;

    // ---- label editing
    // Starts editing item nItem's label (LVN_BEGINLABELEDIT first); the
    // in-place editor, or null when refused or nItem is not an item.
    CEdit* EditLabel(int nItem);
    // The editor while a label is being edited, else null.
    CEdit* GetEditControl() const;
    // Ends an edit as Escape does.
    BOOL CancelEditLabel();

private:
    CListCtrlImpl* Impl() const;
};
