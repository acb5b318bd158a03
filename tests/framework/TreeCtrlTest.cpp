/*
 * Fills a tree control in a test dialog and drives it through CTreeCtrl calls, key presses and
 * automation paths, then checks the items, the selection and the notifications the dialog
 * received. The items' data values serve as their identity in those notifications, so a test can
 * tell which item an event was about even after it is deleted. The dialog's event record is shared
 * by all steps of a test: calling Events() empties it, so a step that checks exact codes needs
 * that call after its setup. The dialog also holds the answers and the callback with which a test
 * influences a notification.
 */
#include "ControlsTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QTreeWidget>

#include <string>
#include <vector>

namespace {

class TreeCtrlTest : public ControlsTest {
protected:
    // Top-level item with image, data and state, appended after the last one.
    HTREEITEM Add(const char* text, LPARAM data, HTREEITEM parent = TVI_ROOT, UINT state = 0) {
        TVINSERTSTRUCT ins{};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        // Only the fields named in the mask are taken from the structure, so a field added below
        // needs its flag here.
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
        ins.item.pszText = const_cast<LPSTR>(text);
        // Two different images, so that a mix-up of the normal and the selected one shows. Other
        // tests expect exactly 3 and 4.
        ins.item.iImage = 3;
        ins.item.iSelectedImage = 4;
        ins.item.lParam = data;
        ins.item.state = state;
        // With the mask equal to the state, only the bits asked for are touched; the default 0
        // changes none.
        ins.item.stateMask = state;
        return Tree().InsertItem(&ins);
    }
    // The tree of the deletion cases: A(A1(A1a), A2), B(B1), C, data = position.
    void BuildSample() {
        // The data values number the items in display order, parents before children. Deletion
        // reports children first, so the same tree comes back as 3, 2, 4, 1, 6, 5, 7.
        HTREEITEM a = Add("A", 1);
        HTREEITEM a1 = Add("A1", 2, a);
        Add("A1a", 3, a1);
        Add("A2", 4, a);
        HTREEITEM b = Add("B", 5);
        Add("B1", 6, b);
        Add("C", 7);
    }
    // Data values of the deleted items in the order their notifications arrived; other
    // notifications are passed over. The value comes from the old-item half of the event.
    std::vector<LPARAM> DeletedData() const {
        std::vector<LPARAM> data;
        for (const CNotifyEvent& e : m_dlg->m_events) {
            if (e.code == TVN_DELETEITEM) {
                data.push_back(e.lOld);
            }
        }
        return data;
    }
    // Gives null if the control is backed by some other kind of widget.
    QTreeWidget* Widget() { return qobject_cast<QTreeWidget*>(WidgetOf(Tree())); }
};

TEST_F(TreeCtrlTest, InsertsAfterTheLastChildAndNavigates) {
    HTREEITEM a = Add("A", 10);
    HTREEITEM b = Add("B", 20);
    HTREEITEM b1 = Add("B1", 21, b);
    HTREEITEM b2 = Add("B2", 22, b);
    // Inserted last but placed before A, while Mid goes right behind B1. The result is First, A, B
    // with the children B1, Mid, B2.
    HTREEITEM first = Tree().InsertItem("First", TVI_ROOT, TVI_FIRST);
    HTREEITEM mid = Tree().InsertItem("Mid", b, b1);

    EXPECT_EQ(Tree().GetCount(), 6u);
    EXPECT_EQ(Tree().GetRootItem(), first);
    EXPECT_EQ(Tree().GetNextSiblingItem(first), a);
    EXPECT_EQ(Tree().GetNextSiblingItem(a), b);
    EXPECT_EQ(Tree().GetNextSiblingItem(b), nullptr);
    EXPECT_EQ(Tree().GetPrevSiblingItem(a), first);
    EXPECT_EQ(Tree().GetChildItem(b), b1);
    EXPECT_EQ(Tree().GetNextSiblingItem(b1), mid);
    EXPECT_EQ(Tree().GetNextSiblingItem(mid), b2);
    EXPECT_EQ(Tree().GetParentItem(b2), b);
    EXPECT_EQ(Tree().GetParentItem(b), nullptr); // top-level items have no parent
    EXPECT_TRUE(Tree().ItemHasChildren(b));
    EXPECT_FALSE(Tree().ItemHasChildren(a));
    EXPECT_EQ(Tree().GetFirstVisibleItem(), first);
    EXPECT_EQ(Tree().GetItemData(b2), 22u);
    EXPECT_EQ(Tree().GetItemText(mid), "Mid");
    int image = 0;
    int selected = 0;
    ASSERT_TRUE(Tree().GetItemImage(b1, image, selected));
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selected, 4);
    // Inserting creates no selection and sends nothing about it.
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    EXPECT_TRUE(m_dlg->Codes().empty());
}

TEST_F(TreeCtrlTest, SortedInsertFollowsTextOrder) {
    // Inserted out of order: plain appending would give delta, Alpha, charlie.
    Tree().InsertItem("delta", TVI_ROOT, TVI_SORT);
    Tree().InsertItem("Alpha", TVI_ROOT, TVI_SORT);
    Tree().InsertItem("charlie", TVI_ROOT, TVI_SORT);
    std::vector<std::string> texts;
    // Follows the sibling links from the first top-level item until there is no next one, so the
    // list shows the stored order.
    for (HTREEITEM h = Tree().GetRootItem(); h != nullptr; h = Tree().GetNextSiblingItem(h)) {
        texts.push_back(Tree().GetItemText(h));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "charlie", "delta"}));
}

TEST_F(TreeCtrlTest, GetItemCopiesTextWithinCapacity) {
    // The literal is split before the e because a hex escape takes in every hex digit after it,
    // and e is one.
    HTREEITEM h = Add("Gr\xC3\xBC\xC3\x9F"
                      "e",
                      1); // "Grüße", 7 bytes
    // Room for four bytes and the terminating null. G and r take one byte each and the u umlaut
    // two, which fills it exactly; the next character needs two more.
    char buf[5];
    TVITEM tv{};
    tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
    tv.hItem = h;
    tv.pszText = buf;
    tv.cchTextMax = sizeof(buf);
    ASSERT_TRUE(Tree().GetItem(&tv));
    // Four bytes would split the second umlaut: the copy stops before it.
    EXPECT_STREQ(buf, "Gr\xC3\xBC");
    EXPECT_EQ(tv.iImage, 3);
    EXPECT_EQ(tv.lParam, 1);
}

TEST_F(TreeCtrlTest, BoldAndExpandedStates) {
    HTREEITEM heading = Add("Heading", 0, TVI_ROOT, TVIS_EXPANDED);
    HTREEITEM plain = Add("Plain", 1);
    // The last argument is the mask: only the bold bit changes.
    EXPECT_TRUE(Tree().SetItemState(plain, TVIS_BOLD, TVIS_BOLD));
    EXPECT_EQ(Tree().GetItemState(plain, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(Tree().GetItemState(heading, TVIS_BOLD), 0u);
    // Expanded before it has children; it opens when the first one arrives.
    EXPECT_EQ(Tree().GetItemState(heading, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    HTREEITEM child = Add("Child", 2, heading);
    // Asks the Qt widget itself, since the state bit was already set before there was anything to
    // open.
    EXPECT_TRUE(Widget()->topLevelItem(0)->isExpanded());
    EXPECT_EQ(Tree().GetNextVisibleItem(heading), child);

    // Unlike Heading, this item was never marked expanded, so gaining a child leaves it closed.
    HTREEITEM child2 = Add("Child", 3, plain);
    EXPECT_EQ(Tree().GetItemState(plain, TVIS_EXPANDED), 0u);
    EXPECT_TRUE(Tree().Expand(plain, TVE_EXPAND));
    EXPECT_EQ(Tree().GetItemState(plain, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_TRUE(Tree().Expand(plain, TVE_TOGGLE));
    EXPECT_EQ(Tree().GetItemState(plain, TVIS_EXPANDED), 0u);
    // Plain is the last top-level item and closed again, so its child does not count as visible
    // and nothing follows.
    EXPECT_EQ(Tree().GetNextVisibleItem(plain), nullptr);
    (void)child2;
    // Expanding and collapsing from code sends the dialog no notification.
    EXPECT_TRUE(m_dlg->Codes().empty());
}

TEST_F(TreeCtrlTest, RefusesHandlesThatNameNoItem) {
    HTREEITEM a = Add("A", 1);
    HTREEITEM b = Add("B", 2);
    ASSERT_TRUE(Tree().DeleteItem(b));
    // A deleted item cannot serve as parent: the insertion fails with null and does not fall back
    // to the top level.
    EXPECT_EQ(Add("orphan", 3, b), nullptr);
    EXPECT_EQ(Tree().GetItemText(b), "");
    EXPECT_EQ(Tree().GetItemData(b), 0u);
    EXPECT_FALSE(Tree().SetItemText(b, "x"));
    EXPECT_FALSE(Tree().SelectItem(b));
    EXPECT_FALSE(Tree().DeleteItem(b));
    EXPECT_FALSE(Tree().ItemHasChildren(reinterpret_cast<HTREEITEM>(0x12345)));
    // A new item never gets the handle of a deleted one.
    HTREEITEM c = Add("C", 4);
    // If handles were reused, code still holding the old one would silently act on the new item.
    EXPECT_NE(c, b);
    EXPECT_EQ(Tree().GetNextSiblingItem(a), c);
}

TEST_F(TreeCtrlTest, SelectItemSendsTheSelectionNotifications) {
    HTREEITEM a = Add("A", 11);
    HTREEITEM b = Add("B", 22);
    ASSERT_TRUE(Tree().SelectItem(a));
    ASSERT_TRUE(Tree().SelectItem(b));
    ASSERT_EQ(m_dlg->Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED, TVN_SELCHANGING,
                                                 TVN_SELCHANGED}));
    // Events 0 and 2 are the "changing" notifications; 1 and 3 are the "changed" ones examined
    // here.
    const CNotifyEvent& first = m_dlg->m_events[1];
    // A selection made by code has no user cause. The first one also has no old item, hence the
    // null handle.
    EXPECT_EQ(first.action, TVC_UNKNOWN);
    EXPECT_EQ(first.hOld, nullptr);
    EXPECT_EQ(first.hNew, a);
    EXPECT_EQ(first.lNew, 11);
    const CNotifyEvent& second = m_dlg->m_events[3];
    EXPECT_EQ(second.hOld, a);
    EXPECT_EQ(second.lOld, 11);
    EXPECT_EQ(second.hNew, b);
    EXPECT_EQ(second.lNew, 22);
    EXPECT_EQ(Tree().GetSelectedItem(), b);
    EXPECT_EQ(Tree().GetItemState(b, TVIS_SELECTED), static_cast<UINT>(TVIS_SELECTED));

    // The same item again changes nothing and says nothing.
    Events();
    ASSERT_TRUE(Tree().SelectItem(b));
    EXPECT_TRUE(m_dlg->Codes().empty());
}

TEST_F(TreeCtrlTest, RefusedSelectionKeepsTheOldOne) {
    HTREEITEM a = Add("A", 1);
    HTREEITEM b = Add("B", 2);
    ASSERT_TRUE(Tree().SelectItem(a));
    // A nonzero answer to TVN_SELCHANGING refuses the change.
    m_dlg->m_results[TVN_SELCHANGING] = 1;
    // Empties the record of A's selection; the answer set above stays in force.
    Events();
    EXPECT_FALSE(Tree().SelectItem(b));
    // After a refusal no TVN_SELCHANGED may follow.
    EXPECT_EQ(m_dlg->Codes(), std::vector<UINT>{TVN_SELCHANGING});
    EXPECT_EQ(Tree().GetSelectedItem(), a);
    // Also a refused click.
    ASSERT_TRUE(ImplOf(Tree())->AutoSelectTreeItem("B").ok == false);
    EXPECT_EQ(Tree().GetSelectedItem(), a);
    // Qt keeps a current item of its own, which must go back to A too, or the widget would show
    // something other than what the control reports.
    EXPECT_EQ(Widget()->currentItem(), Widget()->topLevelItem(0));
}

TEST_F(TreeCtrlTest, UserClickAndKeysSendSelectionChangesWithTheirCause) {
    HTREEITEM a = Add("A", 1);
    HTREEITEM b = Add("B", 2);
    ASSERT_TRUE(Tree().SelectItem(a));
    Events();
    // Selecting through automation counts as a mouse click, unlike SelectItem: it sends NM_CLICK
    // and gives the mouse as the cause.
    CAutoResult r = ImplOf(Tree())->AutoSelectTreeItem("B");
    ASSERT_TRUE(r.ok) << r.error;
    // NM_CLICK comes first, while the old item is still the selection.
    ASSERT_EQ(m_dlg->Codes(), (std::vector<UINT>{NM_CLICK, TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(m_dlg->m_events[2].action, TVC_BYMOUSE);
    EXPECT_EQ(m_dlg->m_events[2].hOld, a);
    EXPECT_EQ(m_dlg->m_events[2].hNew, b);
    EXPECT_EQ(Tree().GetSelectedItem(), b);

    Events();
    WidgetOf(Tree())->setFocus();
    // Up moves from B to A. The key is reported before the selection changes.
    PressKey(Tree(), Qt::Key_Up);
    ASSERT_EQ(m_dlg->Codes(), (std::vector<UINT>{TVN_KEYDOWN, TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(m_dlg->m_events[0].vk, VK_UP);
    EXPECT_EQ(m_dlg->m_events[2].action, TVC_BYKEYBOARD);
    EXPECT_EQ(m_dlg->m_events[2].hNew, a);
    EXPECT_EQ(Tree().GetSelectedItem(), a);

    // Enter belongs to the dialog: no key-down notification from the tree.
    Events();
    m_dlg->m_onNotify = nullptr;
    PressKey(Tree(), Qt::Key_Return);
    // Enter may cause other notifications, so only the absence of this one is checked.
    for (UINT code : m_dlg->Codes()) {
        EXPECT_NE(code, TVN_KEYDOWN);
    }
}

// One way of deleting items, with the data values expected in notification order. The length of
// the list also tells how many of the seven items must be gone.
struct DeletionCase {
    const char* name;
    std::function<void(CTreeCtrl&, CWnd&)> act;
    std::vector<LPARAM> expected;
};

TEST_F(TreeCtrlTest, EveryDeletedItemIsNotifiedChildrenFirst) {
    const std::vector<DeletionCase> cases = {
        {"destroying the tree window",
         [](CTreeCtrl& tree, CWnd&) { tree.DestroyWindow(); },
         {3, 2, 4, 1, 6, 5, 7}},
        {"destroying the dialog",
         [](CTreeCtrl&, CWnd& dlg) { dlg.DestroyWindow(); },
         {3, 2, 4, 1, 6, 5, 7}},
        {"DeleteAllItems",
         [](CTreeCtrl& tree, CWnd&) { tree.DeleteAllItems(); },
         {3, 2, 4, 1, 6, 5, 7}},
        {"DeleteItem of a subtree",
         [](CTreeCtrl& tree, CWnd&) { tree.DeleteItem(tree.GetRootItem()); },
         {3, 2, 4, 1}},
        {"DeleteItem of a leaf",
         [](CTreeCtrl& tree, CWnd&) {
             // From A to B to C, the last top-level item, which has no children.
             HTREEITEM c = tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetRootItem()));
             tree.DeleteItem(c);
         },
         {7}},
    };
    for (const DeletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that destroy a window leave nothing for the next one to work on, so the
        // fixture is built anew. The dialog is tested first, and if only the tree is gone, the
        // dialog is destroyed before the teardown.
        if (!m_dlg->IsWindow() || !Tree().IsWindow()) {
            if (m_dlg->IsWindow()) {
                m_dlg->DestroyWindow();
            }
            TearDown();
            SetUp();
        }
        // Removes what the previous case left, such as B, B1 and C after the subtree case. The
        // notifications this causes are dropped by Events() below.
        Tree().DeleteAllItems();
        BuildSample();
        Events();
        c.act(Tree(), *m_dlg);
        EXPECT_EQ(DeletedData(), c.expected);
        // Deleting unselected items moves no selection.
        for (UINT code : m_dlg->Codes()) {
            EXPECT_EQ(code, TVN_DELETEITEM);
        }
        if (m_dlg->IsWindow() && Tree().IsWindow()) {
            // Deleting the subtree leaves 7 - 4 = 3 items, deleting the leaf 6. After a window was
            // destroyed there is no tree left to count.
            EXPECT_EQ(Tree().GetCount(), 7u - static_cast<UINT>(c.expected.size()));
        }
    }
}

TEST_F(TreeCtrlTest, DeletionHandlerStillSeesTheParentOfTheItem) {
    BuildSample();
    std::vector<std::string> parents;
    m_dlg->m_onNotify = [&](const NMHDR& hdr) {
        if (hdr.code == TVN_DELETEITEM) {
            // The header is the first member of the larger structure, so the cast holds for this
            // code, which the tree sends with an NMTREEVIEW.
            const auto& nm = reinterpret_cast<const NMTREEVIEW&>(hdr);
            // Runs while DeleteItem is still at work, so the parent must still be in the tree with
            // its text.
            parents.push_back(Tree().GetItemText(Tree().GetParentItem(nm.itemOld.hItem)));
        }
    };
    Tree().DeleteItem(Tree().GetRootItem());
    // In the order A1a, A1, A2, A. The last has no parent, and the text of a null item is empty.
    EXPECT_EQ(parents, (std::vector<std::string>{"A1", "A", "A", ""}));
}

TEST_F(TreeCtrlTest, DeletingTheSelectionMovesItToANeighbour) {
    HTREEITEM a = Add("A", 1);
    HTREEITEM b = Add("B", 2);
    HTREEITEM c = Add("C", 3);
    ASSERT_TRUE(Tree().SelectItem(b));
    Events();
    ASSERT_TRUE(Tree().DeleteItem(b));
    // The deletion is reported first, and only then does the selection move.
    ASSERT_EQ(m_dlg->Codes(), (std::vector<UINT>{TVN_DELETEITEM, TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(m_dlg->m_events[2].hNew, a); // the previous sibling
    EXPECT_EQ(Tree().GetSelectedItem(), a);

    // Deleting everything leaves no selection and sends no selection change.
    Events();
    ASSERT_TRUE(Tree().DeleteAllItems());
    // A and C are left, with A selected; still no selection change is sent between or after the
    // two deletions.
    EXPECT_EQ(m_dlg->Codes(), (std::vector<UINT>{TVN_DELETEITEM, TVN_DELETEITEM}));
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    EXPECT_EQ(Tree().GetCount(), 0u);
    (void)c;
}

TEST_F(TreeCtrlTest, AutomationReadsAndSelectsByPath) {
    BuildSample();
    // Opens A only; B stays closed for the step further down.
    Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
    std::vector<std::string> paths;
    ASSERT_TRUE(ImplOf(Tree())->AutoGetTreeItems(paths).ok);
    // The list covers closed branches too: A1a and B1 appear although their parents are not
    // expanded.
    EXPECT_EQ(paths, (std::vector<std::string>{"A", "A/A1", "A/A1/A1a", "A/A2", "B", "B/B1", "C"}));
    int count = 0;
    ASSERT_TRUE(ImplOf(Tree())->AutoGetItemCount(count).ok);
    EXPECT_EQ(count, 7);

    // A collapsed parent opens as a person would to reach the item.
    CAutoResult r = ImplOf(Tree())->AutoSelectTreeItem("B/#0");
    ASSERT_TRUE(r.ok) << r.error;
    std::string selected;
    ASSERT_TRUE(ImplOf(Tree())->AutoGetSelectedTreeItem(selected).ok);
    // "#0" means the first child by position, counted from zero; the path read back names it by
    // its text.
    EXPECT_EQ(selected, "B/B1");
    UINT state = 0;
    ASSERT_TRUE(ImplOf(Tree())->AutoGetTreeItemState("B", state).ok);
    EXPECT_NE(state & TVIS_EXPANDED, 0u);

    CAutoResult missing = ImplOf(Tree())->AutoSelectTreeItem("A/Nope");
    EXPECT_FALSE(missing.ok);
    // The error quotes the path, so a failed script step shows what it looked for.
    EXPECT_NE(missing.error.find("A/Nope"), std::string::npos);
}

TEST_F(TreeCtrlTest, AutomationPathIndexBeyondTheItemsIsNotFound) {
    BuildSample();
    // Indexes past the items, past int and past 32 bits are items not found,
    // never a failure of the step itself.
    for (const char* path : {"#3", "A/#2", "#2147483648", "#99999999999999999999"}) {
        CAutoResult r = ImplOf(Tree())->AutoSelectTreeItem(path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_NE(r.error.find("not found"), std::string::npos) << path << ": " << r.error;
    }
    // The highest valid index, C, must still be found.
    CAutoResult last = ImplOf(Tree())->AutoSelectTreeItem("#2");
    EXPECT_TRUE(last.ok) << last.error;
}

TEST_F(TreeCtrlTest, ImageListShowsTheSelectedImageWhileSelected) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 0, 1));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // Makes slots 0 to 4, so that the two images used by Add exist and can be replaced.
    ASSERT_TRUE(images.SetImageCount(5));
    images.Replace(3, QIcon(red));
    images.Replace(4, QIcon(blue));
    // Returns the list set before, which is null the first time.
    EXPECT_EQ(Tree().SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(Tree().GetImageList(TVSIL_NORMAL), &images);
    HTREEITEM a = Add("A", 1);
    // Reads the middle pixel of the icon the widget holds at that moment, so each call sees the
    // effect of the step before it.
    auto color = [&] {
        return Widget()->topLevelItem(0)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(color(), QColor(Qt::red));
    Tree().SelectItem(a);
    EXPECT_EQ(color(), QColor(Qt::blue));
}

} // namespace
