// The tree's check boxes, its expand buttons before children exist, and the
// notifications of the user's expanding and checking, as a browser that fills
// folders when they are opened relies on them.
#include "ControlsTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QTreeWidget>

#include <string>
#include <vector>

namespace {

// What the dialog heard from the tree, in order.
struct CHeard {
    UINT code;
    HTREEITEM hItem;
    UINT action;   // expansion: TVE_EXPAND / TVE_COLLAPSE
    UINT oldState; // item change
    UINT newState;
};

class TreeStatesTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_dlg->m_onNotify = [this](const NMHDR& hdr) {
            if (hdr.idFrom != 1001)
                return;
            if (hdr.code == TVN_ITEMEXPANDING || hdr.code == TVN_ITEMEXPANDED) {
                const auto& nm = reinterpret_cast<const NMTREEVIEW&>(hdr);
                m_heard.push_back(
                    {hdr.code, nm.itemNew.hItem, nm.action, 0, nm.itemNew.state & TVIS_EXPANDED});
                if (hdr.code == TVN_ITEMEXPANDING && m_onExpanding)
                    m_onExpanding(nm.itemNew.hItem);
            } else if (hdr.code == TVN_ITEMCHANGING || hdr.code == TVN_ITEMCHANGED) {
                const auto& nm = reinterpret_cast<const NMTVITEMCHANGE&>(hdr);
                m_heard.push_back({hdr.code, nm.hItem, 0, nm.uStateOld & TVIS_STATEIMAGEMASK,
                                   nm.uStateNew & TVIS_STATEIMAGEMASK});
            }
        };
    }
    HTREEITEM Folder(const char* text, HTREEITEM parent = TVI_ROOT) {
        TVINSERTSTRUCT ins{};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        ins.item.pszText = const_cast<LPSTR>(text);
        ins.item.cChildren = 1;
        return Tree().InsertItem(&ins);
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const CHeard& h : m_heard)
            codes.push_back(h.code);
        return codes;
    }
    UINT StateImage(HTREEITEM h) { return Tree().GetItemState(h, TVIS_STATEIMAGEMASK) >> 12; }

    std::vector<CHeard> m_heard;
    std::function<void(HTREEITEM)> m_onExpanding;
};

TEST_F(TreeStatesTest, CheckBoxesAreStateImagesOneAndTwo) {
    HTREEITEM before = Tree().InsertItem("Before");
    EXPECT_EQ(StateImage(before), 0u); // no boxes without the style
    Tree().ModifyStyle(0, TVS_CHECKBOXES);
    EXPECT_EQ(StateImage(before), 1u); // the style gives present items a box
    HTREEITEM plain = Tree().InsertItem("Plain");
    HTREEITEM boxless = Tree().InsertItem(TVIF_TEXT | TVIF_STATE, "No box", 0, 0, 0,
                                          TVIS_STATEIMAGEMASK, 0, TVI_ROOT, TVI_LAST);
    EXPECT_EQ(StateImage(plain), 1u);
    EXPECT_EQ(StateImage(boxless), 0u);

    EXPECT_TRUE(Tree().SetCheck(plain));
    EXPECT_TRUE(Tree().GetCheck(plain));
    EXPECT_EQ(Tree().GetItemState(plain, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    auto* qi = qobject_cast<QTreeWidget*>(WidgetOf(Tree()))->topLevelItem(1);
    EXPECT_EQ(qi->checkState(0), Qt::Checked); // the user sees it
    EXPECT_TRUE(Tree().SetCheck(plain, FALSE));
    EXPECT_FALSE(Tree().GetCheck(plain));
    // The program's changes are not the user's: nothing is sent.
    EXPECT_TRUE(m_heard.empty());

    CAutoResult r = ImplOf(Tree())->AutoCheckTreeItem("No box", true);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("has no check box"), std::string::npos) << r.error;
}

TEST_F(TreeStatesTest, UserTogglesABoxByClickAndSpaceWithChangeNotifications) {
    Tree().ModifyStyle(0, TVS_CHECKBOXES);
    HTREEITEM a = Tree().InsertItem("A");
    Tree().InsertItem("B");

    CAutoResult r = ImplOf(Tree())->AutoCheckTreeItem("A", true);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMCHANGING, TVN_ITEMCHANGED}));
    for (const CHeard& h : m_heard) {
        EXPECT_EQ(h.hItem, a);
        EXPECT_EQ(h.oldState, INDEXTOSTATEIMAGEMASK(1));
        EXPECT_EQ(h.newState, INDEXTOSTATEIMAGEMASK(2));
    }
    EXPECT_TRUE(Tree().GetCheck(a));

    // Space on the selected item toggles it back.
    m_heard.clear();
    ASSERT_TRUE(Tree().SelectItem(a));
    WidgetOf(Tree())->setFocus();
    PressKey(Tree(), Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMCHANGING, TVN_ITEMCHANGED}));
    EXPECT_FALSE(Tree().GetCheck(a));

    // A refusal keeps the box as it was, on screen too.
    m_heard.clear();
    m_dlg->m_results[TVN_ITEMCHANGING] = 1;
    r = ImplOf(Tree())->AutoCheckTreeItem("A", true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMCHANGING}));
    EXPECT_FALSE(Tree().GetCheck(a));
    auto* qi = qobject_cast<QTreeWidget*>(WidgetOf(Tree()))->topLevelItem(0);
    EXPECT_EQ(qi->checkState(0), Qt::Unchecked);
}

TEST_F(TreeStatesTest, ChildrenAddedWhileExpandingShowAtOnce) {
    HTREEITEM folder = Folder("Folder");
    HTREEITEM empty = Folder("Empty");
    EXPECT_TRUE(Tree().ItemHasChildren(folder)); // the button before any child
    TVITEM tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = folder;
    ASSERT_TRUE(Tree().GetItem(&tv));
    EXPECT_EQ(tv.cChildren, 1);

    // The handler fills the item the first time it is opened, as a lazy
    // browser does, and takes the button away from an item that stays empty.
    m_onExpanding = [&](HTREEITEM h) {
        if (h == folder && Tree().GetChildItem(folder) == nullptr) {
            Tree().InsertItem("One", folder);
            Tree().InsertItem("Two", folder);
        } else if (h == empty) {
            TVITEM none{};
            none.mask = TVIF_CHILDREN;
            none.hItem = empty;
            none.cChildren = 0;
            Tree().SetItem(&none);
        }
    };
    CAutoResult r = ImplOf(Tree())->AutoExpandTreeItem("Folder", true);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    EXPECT_EQ(m_heard[0].action, TVE_EXPAND);
    EXPECT_EQ(m_heard[0].newState, 0u); // still the state before the change
    EXPECT_EQ(m_heard[1].newState, static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_EQ(Tree().GetItemState(folder, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    std::vector<std::string> paths;
    ASSERT_TRUE(ImplOf(Tree())->AutoGetTreeItems(paths).ok);
    EXPECT_EQ(paths, (std::vector<std::string>{"Folder", "Folder/One", "Folder/Two", "Empty"}));
    RECT shown{};
    EXPECT_TRUE(Tree().GetItemRect(Tree().GetChildItem(folder), &shown, FALSE)); // on screen

    // Collapsing by the keyboard sends the pair with TVE_COLLAPSE.
    m_heard.clear();
    ASSERT_TRUE(Tree().SelectItem(folder));
    WidgetOf(Tree())->setFocus();
    PressKey(Tree(), Qt::Key_Left);
    ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    EXPECT_EQ(m_heard[0].action, TVE_COLLAPSE);
    EXPECT_EQ(Tree().GetItemState(folder, TVIS_EXPANDED), 0u);

    // An item that turned out empty has no button left to open.
    m_heard.clear();
    ASSERT_TRUE(ImplOf(Tree())->AutoExpandTreeItem("Empty", true).ok);
    EXPECT_FALSE(Tree().ItemHasChildren(empty));
    EXPECT_FALSE(ImplOf(Tree())->AutoExpandTreeItem("Empty", true).ok);
}

TEST_F(TreeStatesTest, RefusedExpansionKeepsTheItemClosedAndProgramExpandsSilently) {
    HTREEITEM folder = Folder("Folder");
    Tree().InsertItem("Child", folder);
    m_dlg->m_results[TVN_ITEMEXPANDING] = 1;
    ASSERT_TRUE(ImplOf(Tree())->AutoExpandTreeItem("Folder", true).ok);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING}));
    EXPECT_EQ(Tree().GetItemState(folder, TVIS_EXPANDED), 0u);
    auto* qi = qobject_cast<QTreeWidget*>(WidgetOf(Tree()))->topLevelItem(0);
    EXPECT_FALSE(qi->isExpanded());

    m_heard.clear();
    m_dlg->m_results.clear();
    EXPECT_TRUE(Tree().Expand(folder, TVE_EXPAND));
    EXPECT_TRUE(qi->isExpanded());
    EXPECT_TRUE(m_heard.empty());
}

} // namespace
