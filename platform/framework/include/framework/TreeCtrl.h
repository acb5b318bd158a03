// CTreeCtrl: tree controls (window class "SysTreeView32").
//
// As on the target system an item is reached through a handle (HTREEITEM)
// that names the control's own item record; it stays valid until the item is
// deleted, and a handle that names no item of this tree is refused (FALSE,
// null or empty results). The items, their data, texts, images and states
// live in the window, so every CTreeCtrl object attached to the window (the
// caller's, or the one CWnd::FromHandle gives) sees the same tree.
//
// Notifications reach the parent as WM_NOTIFY, as on the target system:
// - TVN_SELCHANGING (a non-zero result keeps the old selection) and
//   TVN_SELCHANGED, with NMTREEVIEW itemOld and itemNew (handle, state and
//   item data), whenever the selection changes: by a click (action
//   TVC_BYMOUSE), by the keyboard (TVC_BYKEYBOARD), and also by SelectItem,
//   by the focus arriving at a tree without selection, and by the deletion of
//   the selected item (TVC_UNKNOWN);
// - TVN_DELETEITEM, with itemOld (handle and item data), once for every item
//   that goes away: DeleteItem, DeleteAllItems, and the destruction of the
//   window. Children go before their parent, siblings in their order, so a
//   handler may still read an item's parent while it is notified.
// - NM_CLICK, NM_DBLCLK, TVN_KEYDOWN (NMTVKEYDOWN) for user input.
// - TVN_ITEMEXPANDING (a non-zero result keeps the item as it was) and
//   TVN_ITEMEXPANDED, with NMTREEVIEW action TVE_EXPAND or TVE_COLLAPSE and
//   itemNew (handle, state, item data; TVIS_EXPANDED still the old state in
//   TVN_ITEMEXPANDING), when the user opens or closes an item: its button, a
//   double click, the keys, EnsureVisible opening the parents. A handler of
//   TVN_ITEMEXPANDING may insert the item's children then (lazy filling).
// - With TVS_CHECKBOXES, TVN_ITEMCHANGING (non-zero: the box keeps its state)
//   and TVN_ITEMCHANGED (NMTVITEMCHANGE, uChanged TVIF_STATE, old and new
//   state with the state image) when the user toggles a check box, by a click
//   on it or the space key.
// Deleting all items (and destroying the window) clears the selection without
// a selection notification, since the items it would name are gone.
//
// Check boxes (TVS_CHECKBOXES, from the template or set later with
// ModifyStyle): state image 1 is an unchecked box, 2 a checked one, 0 no box;
// a new item gets 1 unless its TVIF_STATE names a state image. An item given
// TVIF_CHILDREN with cChildren 1 (or I_CHILDRENCALLBACK) shows an expand
// button before it has children; 0 hides it until a child arrives.
//
// Differences on purpose: TVIS_EXPANDED given to an item without children is
// kept and takes effect when the first child arrives; Expand, SetItem and
// SetItemState send no notification (the first programmatic expansion does
// on the target system); I_CHILDRENCALLBACK sends no TVN_GETDISPINFO; state
// images other than the two check boxes are kept but not drawn; there is no
// label editing and no drag and drop (the product uses none). The selected
// image is drawn while the item is the selection.
#pragma once

#include <framework/Wnd.h>

#include <string>

class CImageList;
class CTreeCtrlImpl;

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;

    // TVSIL_NORMAL; returns the previous list (its object, or null). The tree
    // does not own the list; it draws nothing from a list that has been freed.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // A new item; null when the parent or the insert-after item is not an item
    // of this tree. hParent TVI_ROOT (or null) makes a top-level item;
    // hInsertAfter TVI_LAST appends after the last child, TVI_FIRST puts it
    // first, TVI_SORT in text order, an item handle right after that sibling.
    HTREEITEM InsertItem(const TVINSERTSTRUCT* lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                         UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage,
                         HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);

    // Deletes the item and all its children (TVI_ROOT: every item).
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    // TVITEM with TVIF_TEXT (copied into pszText, at most cchTextMax - 1
    // bytes cut at a character boundary, always terminated), TVIF_IMAGE,
    // TVIF_SELECTEDIMAGE, TVIF_PARAM, TVIF_STATE (state & stateMask),
    // TVIF_CHILDREN (1 when the item shows an expand button). hItem names the
    // item.
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(const TVITEM* pItem);
    std::string GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    // TVIS_BOLD, TVIS_EXPANDED and the state image (TVIS_STATEIMAGEMASK) can
    // be set; TVIS_SELECTED is reported.
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // Check boxes: TRUE when the item's state image is 2 (checked); SetCheck
    // sets state image 2 or 1.
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    // TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE; sends no notification.
    BOOL Expand(HTREEITEM hItem, UINT nCode);

    // Navigation; null when there is no such item.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    // Null for a top-level item.
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    // The item has children, or was given TVIF_CHILDREN with cChildren 1.
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    // Every item of the tree, at all levels.
    UINT GetCount() const;

    // Makes the item the selection (null: no selection), with TVN_SELCHANGING
    // and TVN_SELCHANGED (TVC_UNKNOWN) when the selection changes. FALSE when
    // the item is not of this tree or the parent refused the change.
    BOOL SelectItem(HTREEITEM hItem);
    // TVGN_CARET selects; other codes are accepted and do nothing.
    BOOL Select(HTREEITEM hItem, UINT nCode);
    // Expands the parents and scrolls the item into view.
    BOOL EnsureVisible(HTREEITEM hItem);
    // The item's row in client coordinates (bTextOnly: its text only).
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;

private:
    CTreeCtrlImpl* Impl() const;
};
