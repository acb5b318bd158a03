// The window side of the tree control: the item records behind HTREEITEM,
// the Qt tree widget that shows them, the notifications to the parent and the
// automation. CTreeCtrl (TreeCtrl.h) forwards to the object of its window.
// The class is written in one file per concern: TreeCtrlImpl.cpp (window and
// records), TreeCtrlItems.cpp, TreeCtrlDelete.cpp, TreeCtrlSelection.cpp,
// TreeCtrlInput.cpp (with the widget of TreeCtrlWidget.h) and
// TreeCtrlAutomation.cpp.
#pragma once

#include <framework/ControlClass.h>

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QTreeWidgetItem;
class CTreeWidget;

namespace treectl {

// The data role of a Qt item that holds the ID of its record.
inline constexpr int kIdRole = Qt::UserRole + 1;

} // namespace treectl

class CTreeCtrlImpl : public CControlImpl {
public:
    explicit CTreeCtrlImpl(const CControlCreateInfo& info);
    ~CTreeCtrlImpl() override;

    struct Item {
        std::uintptr_t id = 0;
        QTreeWidgetItem* pItem = nullptr;
        std::string text;
        LPARAM lParam = 0;
        UINT state = 0; // TVIS_BOLD and TVIS_EXPANDED as set
        int image = 0;
        int selectedImage = 0;
        UINT stateImage = 0; // index of the state image: check boxes 1 and 2
        int children = -1;   // TVIF_CHILDREN as given: -1 not given, 0 or 1
    };

    // ---- the operations of CTreeCtrl
    HIMAGELIST SetImageList(HIMAGELIST hList);
    HIMAGELIST GetImageList() const { return m_hNormal; }
    HTREEITEM Insert(const TVINSERTSTRUCT& ins);
    BOOL Delete(HTREEITEM hItem);
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(const TVITEM& item);
    UINT GetState(const Item& item) const;
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    HTREEITEM GetNext(HTREEITEM hItem, UINT nCode) const;
    UINT Count() const { return static_cast<UINT>(m_items.size()); }
    BOOL Select(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;

    Item* Find(HTREEITEM hItem) const;
    Item* Find(const QTreeWidgetItem* pItem) const;
    static HTREEITEM Handle(const Item* pItem) {
        return pItem == nullptr ? nullptr : reinterpret_cast<HTREEITEM>(pItem->id);
    }

    // ---- user input from the widget
    void OnMousePress(QTreeWidgetItem* pHit);
    void OnDoubleClick();
    // Returns false when the key belongs to the dialog (Enter, Escape, Tab).
    bool OnKeyPress(int qtKey);
    void OnFocusIn();
    void OnCurrentChanged(QTreeWidgetItem* pCurrent);
    void OnExpandedChanged(QTreeWidgetItem* pItem, bool bExpanded);
    UINT m_nAction = TVC_UNKNOWN; // what the selection change running now came from

    // ---- CControlImpl
    bool DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    CAutoResult AutoGetItemCount(int& count) const override;
    CAutoResult AutoGetItemText(int item, int subItem, std::string& text) const override;
    CAutoResult AutoGetTreeItems(std::vector<std::string>& paths) const override;
    CAutoResult AutoSelectTreeItem(const std::string& path) override;
    CAutoResult AutoGetSelectedTreeItem(std::string& path) const override;
    CAutoResult AutoGetTreeItemState(const std::string& path, UINT& state) const override;
    CAutoResult AutoExpandTreeItem(const std::string& path, bool bExpand) override;
    CAutoResult AutoGetTreeChildren(const std::string& path,
                                    std::vector<std::string>& texts) const override;

    // ---- check boxes and child buttons (TreeCtrlItemState.cpp)
    void ApplyStateImage(Item& item);
    void ApplyChildren(Item& item);
    // The item shows an expand button: it has children, or was given them.
    bool HasChildButton(const Item& item) const;
    void OnStyleChanged(DWORD dwOldStyle, DWORD dwNewStyle) override;
    // A check box toggled by the user (Qt's check state changed).
    void OnItemChanged(QTreeWidgetItem* pItem);
    // TVN_ITEMEXPANDING and TVN_ITEMEXPANDED for an expansion the user made;
    // false when the parent refused it (the item is then put back).
    bool NotifyExpand(Item* pItem, bool bExpanded);
    CAutoResult AutoCheckTreeItem(const std::string& path, bool bChecked) override;
    // Where the item's check box is drawn, in viewport coordinates.
    QRect CheckBoxRect(const Item& item) const;
    bool m_bCheckBoxes = false;

private:
    void DeleteSubtree(Item* pItem, bool bNotify);
    void NotifyDeleted(Item* pItem);
    void FreeSubtree(QTreeWidgetItem* pItem);
    void DeleteAll(bool bNotify);
    // Moves the selection with TVN_SELCHANGING / TVN_SELCHANGED; false when
    // the parent refused.
    bool ChangeSelection(Item* pNew, UINT action);
    void SyncCurrent();
    void ApplyLook(Item& item);
    void FillNotifyItem(TVITEM& tv, const Item* pItem) const;
    std::string PathOf(const Item* pItem) const;
    Item* FindPath(const std::string& path, std::string& error) const;
    Item* NthPreorder(int n) const;

    CTreeWidget* m_pTree;
    QPointer<QWidget> m_pTreeGuard;
    std::map<std::uintptr_t, std::unique_ptr<Item>> m_items;
    std::uintptr_t m_nextId = 0x1000;
    std::uintptr_t m_selected = 0;
    HIMAGELIST m_hNormal = nullptr;
    int m_nSyncing = 0;  // Qt changes made by this object, not by the user
    int m_nDeleting = 0; // deletions running (their handlers may not delete)
    bool m_bDestroyed = false;
};
