// The window side of the list control: the items and columns, the Qt view
// and model that show them, user input turned into the target system's
// notifications, the in-place label editor and the automation. CListCtrl
// (ListCtrl.h) forwards to the object of its window. The class is written in
// one file per concern: ListCtrlImpl.cpp (window, records, looks, geometry),
// ListCtrlColumns.cpp, ListCtrlItems.cpp, ListCtrlState.cpp,
// ListCtrlLabelEdit.cpp, ListCtrlInput.cpp, ListCtrlAutomation.cpp, and the
// Qt model and view in ListCtrlView.h.
#pragma once

#include <framework/ControlClass.h>

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class CListView;
class CListModel;

namespace listctl {

// The state image of an item state: 0 none, 1 unchecked, 2 checked.
inline UINT StateImage(UINT state) {
    return (state & LVIS_STATEIMAGEMASK) >> 12;
}
// A colour of the target system as Qt's.
inline QColor ToQColor(COLORREF cr) {
    return QColor(static_cast<int>(cr & 0xFF), static_cast<int>((cr >> 8) & 0xFF),
                  static_cast<int>((cr >> 16) & 0xFF));
}

} // namespace listctl

class CListCtrlImpl : public CControlImpl {
public:
    explicit CListCtrlImpl(const CControlCreateInfo& info);
    ~CListCtrlImpl() override;

    struct Item {
        std::uint64_t id = 0;
        std::vector<std::string> texts; // [0] is the label
        int image = 0;
        LPARAM lParam = 0;
        UINT state = 0; // LVIS_SELECTED, LVIS_FOCUSED, LVIS_STATEIMAGEMASK bits
    };
    struct Column {
        std::string text;
        int fmt = LVCFMT_LEFT;
    };

    // ---- the operations of CListCtrl
    int InsertColumn(int nCol, const LVCOLUMN& col);
    BOOL DeleteColumn(int nCol);
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    HWND HeaderHwnd();

    int InsertItem(const LVITEM& item);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int Count() const { return static_cast<int>(m_items.size()); }
    const Item* At(int nItem) const;
    BOOL GetItem(LVITEM* pItem) const;
    // Texts, image and data without notifications; the state through
    // SetState.
    BOOL SetItem(const LVITEM& item);
    BOOL SetState(int nItem, UINT nState, UINT nMask);
    int GetNextItem(int nItem, int nFlags) const;
    UINT SelectedCount() const;

    HIMAGELIST SetImageList(HIMAGELIST hList, int nType);
    HIMAGELIST GetImageList(int nType) const;
    DWORD SetExtendedStyle(DWORD dwStyle);
    DWORD GetExtendedStyle() const { return m_dwExStyle; }
    void SetColor(int role, COLORREF cr);
    COLORREF GetColor(int role) const;

    void GetClientRect(LPRECT lpRect) const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL EnsureVisible(int nItem);
    int HitTest(QPoint viewportPos, bool* pOnCheck, int* pSubItem) const;
    int TopIndex() const;

    HWND EditLabel(int nItem);
    HWND EditControl() const { return m_hEdit; }
    void EndEdit(bool bCommit);

    // ---- user input from the view (viewport coordinates)
    void OnMousePress(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void OnMouseRelease(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void OnDoubleClick(QPoint pos, Qt::KeyboardModifiers mods);
    // False when the key belongs to the dialog.
    bool OnKeyPress(int qtKey, Qt::KeyboardModifiers mods, const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- CControlImpl
    bool DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnStyleChanged(DWORD dwOldStyle, DWORD dwNewStyle) override;
    CAutoResult AutoGetItemCount(int& count) const override;
    CAutoResult AutoGetItemText(int item, int subItem, std::string& text) const override;
    CAutoResult AutoGetItemState(int item, UINT& state) const override;
    CAutoResult AutoSelectItems(const std::vector<int>& items) override;
    CAutoResult AutoClickItem(int item, bool bDoubleClick, bool bStateImage) override;
    CAutoResult AutoEditLabel(const std::string& text, bool bCommit) override;

    // For the model.
    std::vector<Item> m_items;
    std::vector<Column> m_columns;
    HIMAGELIST m_hSmall = nullptr;
    HIMAGELIST m_hState = nullptr;
    DWORD m_dwExStyle = 0;
    COLORREF m_crText = 0xFFFFFFFFu;
    COLORREF m_crTextBk = 0xFFFFFFFFu;
    COLORREF m_crBk = 0xFFFFFFFFu;

private:
    int IndexOf(std::uint64_t id) const;
    // Sets one item's whole state with LVN_ITEMCHANGING/LVN_ITEMCHANGED; false
    // when refused or the item went away.
    bool ChangeState(std::uint64_t id, UINT newState);
    // State changes of several items: those that lose bits first, in index
    // order, then those that gain them.
    void ApplyStates(const std::vector<std::pair<std::uint64_t, UINT>>& wanted);
    void SelectOnly(int nItem);
    void ToggleCheck(int nItem);
    void MoveFocus(int nItem, Qt::KeyboardModifiers mods);
    void SyncSelection();
    void RefreshRow(int nItem);
    void SendClickNotify(UINT code, int nItem, int nSubItem, QPoint pos,
                         Qt::KeyboardModifiers mods);
    DWORD Style() const;
    bool SingleSel() const;
    bool EditLabels() const;
    QPoint ItemClickPoint(int nItem, bool bStateImage) const;
    std::string NoItem(int item) const;

    CListView* m_pView;
    QPointer<QWidget> m_pViewGuard;
    CListModel* m_pModel;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_anchor = 0;
    int m_nSyncing = 0;
    bool m_bDestroyed = false;
    // The click now in progress (press seen, release not yet).
    bool m_bPressPending = false;
    int m_nPressItem = -1;
    int m_nPressSubItem = 0;
    // A click on the sole selected item arms the slow second click.
    std::uint64_t m_slowEditId = 0;
    // The in-place editor.
    QPointer<QLineEdit> m_pEditor;
    HWND m_hEdit = nullptr;
    std::uint64_t m_editId = 0;
    bool m_bEnding = false;
    HWND m_hHeader = nullptr;
};
