/*
 * Exercises CListCtrl through its public calls, simulated mouse and key input and label editing,
 * and compares what the dialog was told with the state the list ends in. A test fills one of the
 * dialog's lists, calls Events() so that earlier notifications no longer count, acts, and then
 * reads the recording in m_dlg->m_events through Codes() or Of(). Entries put in m_dlg->m_results
 * are the dialog's answers to a notification code, which is how a test refuses a change or accepts
 * a label. They stay in force across Events(), so a later step in the same test still gets the
 * earlier answer.
 */
#include "ControlsTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <string>
#include <vector>

namespace {

// State images as they sit in an item's state: the one-based image index shifted left by 12 bits,
// so image 1 (unchecked) is 0x1000 and image 2 (checked) is 0x2000.
constexpr UINT kUnchecked = 0x1000;
constexpr UINT kChecked = 0x2000;

// Helpers shared by the tests below. They read the dialog's recording and the list afresh on each
// call, so a test can use them before and after an action.
class ListCtrlTest : public ControlsTest {
protected:
    // Appends the columns first and then the items, so an item's texts have a column to go in. The
    // fixed values are relied on below: columns are 60 wide, labels are "Item0", "Item1" and so
    // on, and item i carries 100 + i as its data.
    void Fill(CListCtrl& list, int n, int columns = 1) {
        for (int c = 0; c < columns; ++c) {
            list.InsertColumn(c, ("Col" + std::to_string(c)).c_str(), LVCFMT_LEFT, 60);
        }
        for (int i = 0; i < n; ++i) {
            std::string text = "Item" + std::to_string(i);
            list.InsertItem(i, text.c_str());
            list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        }
        // The insertions above notify the dialog as well. Without this call their LVN_INSERTITEM
        // entries would be counted in the exact comparisons the tests make.
        Events();
    }
    // Only the notifications of one code.
    std::vector<CNotifyEvent> Of(UINT code) const {
        // A copy, in the order received, so a result kept by a test stays valid after the next
        // Events() call.
        std::vector<CNotifyEvent> out;
        for (const CNotifyEvent& e : m_dlg->m_events) {
            if (e.code == code) {
                out.push_back(e);
            }
        }
        return out;
    }
    std::vector<int> Selected(CListCtrl& list) {
        std::vector<int> out;
        // The search starts after the given index, so -1 includes item 0, and a result of -1 ends
        // the loop. The indexes come out ascending, whatever the order of selection.
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
             i = list.GetNextItem(i, LVNI_SELECTED)) {
            out.push_back(i);
        }
        return out;
    }
    // Null when no label is being edited, and also when the edit control's widget is not a
    // QLineEdit. The editor goes away when editing ends, so it is fetched anew each time rather
    // than kept.
    QLineEdit* Editor() {
        CEdit* edit = List().GetEditControl();
        return edit != nullptr ? qobject_cast<QLineEdit*>(AfxGetWidget(edit->m_hWnd)) : nullptr;
    }
};

TEST_F(ListCtrlTest, ItemsTextsAndDataByIndex) {
    ASSERT_EQ(List().InsertColumn(0, "Name", LVCFMT_LEFT, 80), 0);
    ASSERT_EQ(List().InsertColumn(5, "Help"), 1); // beyond the end: appended
    EXPECT_EQ(List().GetColumnWidth(0), 80);
    EXPECT_GT(List().GetColumnWidth(1), 0); // fits its heading
    EXPECT_EQ(List().InsertItem(0, "b"), 0);
    // Inserting at 0 again pushes "b" down to 1. An index past the end is cut to the end, so 99
    // becomes 2, while a negative index is refused and adds nothing: the order is a, b, c.
    EXPECT_EQ(List().InsertItem(0, "a"), 0);
    EXPECT_EQ(List().InsertItem(99, "c", 53), 2);
    EXPECT_EQ(List().InsertItem(-1, "bad"), -1);
    ASSERT_EQ(List().GetItemCount(), 3);
    EXPECT_TRUE(List().SetItemText(1, 1, "second"));
    EXPECT_FALSE(List().SetItemText(1, 2, "no such column"));
    EXPECT_FALSE(List().SetItemText(3, 0, "no such item"));
    EXPECT_EQ(List().GetItemText(0, 0), "a");
    EXPECT_EQ(List().GetItemText(1, 1), "second");
    EXPECT_EQ(List().GetItemText(2, 1), "");
    // The value has its top bit set and must come back as it went in, not sign-extended to a wider
    // -1.
    EXPECT_TRUE(List().SetItemData(2, 0xFFFFFFFFu));
    EXPECT_EQ(List().GetItemData(2), 0xFFFFFFFFu);
    LVITEM item{};
    item.mask = LVIF_IMAGE | LVIF_TEXT;
    item.iItem = 2;
    // Just enough for "c" and its terminator; cchTextMax counts the terminator too.
    char buf[2];
    item.pszText = buf;
    item.cchTextMax = sizeof(buf);
    ASSERT_TRUE(List().GetItem(&item));
    EXPECT_EQ(item.iImage, 53);
    EXPECT_STREQ(buf, "c");
    // Three bytes hold two characters and the terminator, so "second" is cut to "se" and the
    // length returned is that of the copied part, 2.
    char small[3];
    EXPECT_EQ(List().GetItemText(1, 1, small, sizeof(small)), 2);
    EXPECT_STREQ(small, "se");

    // The items below move up, so "b" is now item 0. The columns are not touched by deleting
    // items.
    ASSERT_TRUE(List().DeleteItem(0));
    EXPECT_EQ(List().GetItemText(0, 0), "b");
    EXPECT_FALSE(List().DeleteItem(5));
    EXPECT_EQ(List().GetHeaderCtrl()->GetItemCount(), 2);
    EXPECT_EQ(List().GetHeaderCtrl()->GetItemText(1), "Help");
}

TEST_F(ListCtrlTest, ProgrammaticChangesSendNoItemChanged) {
    Fill(List(), 2, 2);
    struct Case {
        const char* name;
        std::function<void(CListCtrl&)> act;
        std::vector<UINT> expected;
    };
    // The cases run in this order on one list, each starting from what the one before left. The
    // last expects silence only because the case before it has already selected item 0, so a new
    // case must not be put between them.
    const std::vector<Case> cases = {
        {"InsertItem", [](CListCtrl& l) { l.InsertItem(1, "new"); }, {LVN_INSERTITEM}},
        {"SetItemText", [](CListCtrl& l) { l.SetItemText(0, 1, "x"); }, {}},
        {"SetItemData", [](CListCtrl& l) { l.SetItemData(0, 7); }, {}},
        {"SetItem image",
         [](CListCtrl& l) { l.SetItem(0, 0, LVIF_IMAGE, nullptr, 53, 0, 0, 0); },
         {}},
        {"SetExtendedStyle",
         [](CListCtrl& l) { l.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT); },
         {}},
        {"DeleteItem", [](CListCtrl& l) { l.DeleteItem(0); }, {LVN_DELETEITEM}},
        {"SetItemState",
         [](CListCtrl& l) { l.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); },
         {LVN_ITEMCHANGING, LVN_ITEMCHANGED}},
        {"SetItemState unchanged",
         [](CListCtrl& l) { l.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events();
        c.act(List());
        EXPECT_EQ(m_dlg->Codes(), c.expected);
    }
}

TEST_F(ListCtrlTest, SetItemStateNotifiesOldAndNewStates) {
    Fill(List(), 3);
    // Both bits change in a single call and so give one notification, not one for each bit. Its
    // data value, 101, is what Fill gave item 1.
    ASSERT_TRUE(List().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    auto changed = Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 1);
    EXPECT_EQ(changed[0].oldState, 0u);
    EXPECT_EQ(changed[0].newState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(changed[0].changed, static_cast<UINT>(LVIF_STATE));
    EXPECT_EQ(changed[0].lNew, 101);

    // The focus moves: the old item loses it first, with its own notification.
    Events();
    ASSERT_TRUE(List().SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED));
    changed = Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].item, 1);
    // The new state holds what remains: item 1 loses the focus but stays selected.
    EXPECT_EQ(changed[0].newState, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(changed[1].item, 2);
    EXPECT_EQ(changed[1].newState, static_cast<UINT>(LVIS_FOCUSED));

    // GetNextItem wants every state named.
    EXPECT_EQ(List().GetNextItem(-1, LVNI_SELECTED), 1);
    // At this point item 1 is selected and item 2 has the focus. Each flag alone finds its item,
    // and both together find none, since no item has both.
    EXPECT_EQ(List().GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(List().GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED), -1);
    EXPECT_EQ(List().GetNextItem(-1, LVNI_ALL), 0);
    // With LVNI_ABOVE the search runs upwards from item 2 and meets item 1.
    EXPECT_EQ(List().GetNextItem(2, LVNI_ABOVE | LVNI_SELECTED), 1);
    EXPECT_EQ(List().GetSelectedCount(), 1u);

    // A refused change does not happen.
    m_dlg->m_results[LVN_ITEMCHANGING] = 1;
    Events();
    List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_dlg->Codes(), std::vector<UINT>{LVN_ITEMCHANGING});
    EXPECT_EQ(List().GetItemState(0, LVIS_SELECTED), 0u);
}

TEST_F(ListCtrlTest, SingleSelectionListKeepsOneSelectedItem) {
    Fill(SingleList(), 3);
    SingleList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Drops the notifications of selecting item 0, leaving just those of moving the selection to
    // item 2.
    Events();
    SingleList().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    auto changed = Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].item, 0); // deselected first
    EXPECT_EQ(changed[1].item, 2);
    EXPECT_EQ(Selected(SingleList()), std::vector<int>{2});
    // Ctrl-click does not add a second one.
    ASSERT_TRUE(ImplOf(SingleList())->AutoSelectItems({0, 1}).ok);
    EXPECT_EQ(Selected(SingleList()), std::vector<int>{1});
}

TEST_F(ListCtrlTest, CheckBoxesAreStateImagesToggledByClickAndSpace) {
    Fill(List(), 3);
    List().SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(List().GetExtendedStyle(),
              static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
    // Switching the style on gives every item the unchecked image; new items
    // get it as well.
    EXPECT_EQ(List().GetItemState(0, LVIS_STATEIMAGEMASK), kUnchecked);
    List().InsertItem(3, "new");
    EXPECT_EQ(List().GetItemState(3, LVIS_STATEIMAGEMASK), kUnchecked);
    // INDEXTOSTATEIMAGEMASK(2) is 2 << 12, which equals kChecked. The mask limits the change to
    // the state image, leaving selection and focus alone.
    List().SetItemState(1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    EXPECT_TRUE(List().GetCheck(1));

    Events();
    // The second argument asks for a double click, the third aims at the check box instead of the
    // label.
    CAutoResult r = ImplOf(List())->AutoClickItem(0, false, true);
    ASSERT_TRUE(r.ok) << r.error;
    auto changed = Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 0);
    EXPECT_EQ(changed[0].oldState, kUnchecked);
    EXPECT_EQ(changed[0].newState, kChecked);
    EXPECT_EQ(Of(NM_CLICK).size(), 1u);
    EXPECT_EQ(List().GetItemState(0, LVIS_STATEIMAGEMASK), kChecked);
    EXPECT_EQ(List().GetSelectedCount(), 0u); // the box alone, not the item

    // Clicking it again unchecks it.
    ASSERT_TRUE(ImplOf(List())->AutoClickItem(0, false, true).ok);
    EXPECT_EQ(List().GetItemState(0, LVIS_STATEIMAGEMASK), kUnchecked);

    // Space toggles the focused item.
    List().SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    // The key needs two kinds of focus: the widget's, to receive it, and the item's, set above, to
    // tell which box to toggle. Events() comes after both so that the focus change is not counted.
    WidgetOf(List())->setFocus();
    Events();
    PressKey(List(), Qt::Key_Space, Qt::NoModifier, " ");
    ASSERT_EQ(m_dlg->Codes(), (std::vector<UINT>{LVN_KEYDOWN, LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    EXPECT_EQ(m_dlg->m_events[0].vk, VK_SPACE);
    EXPECT_EQ(List().GetItemState(2, LVIS_STATEIMAGEMASK), kChecked);
    // The automation must report the same state image as the control's own call.
    UINT state = 0;
    ASSERT_TRUE(ImplOf(List())->AutoGetItemState(2, state).ok);
    EXPECT_EQ(state & LVIS_STATEIMAGEMASK, kChecked);
}

TEST_F(ListCtrlTest, ClicksSelectAndNotify) {
    Fill(List(), 5, 2);
    CAutoResult r = ImplOf(List())->AutoClickItem(1, false, false);
    ASSERT_TRUE(r.ok) << r.error;
    // One click selects and focuses in a single changing/changed pair, and NM_CLICK comes last, so
    // a click handler already sees the new selection.
    ASSERT_EQ(m_dlg->Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(m_dlg->m_events[1].newState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_dlg->m_events[2].item, 1);

    // Ctrl-clicks add; the automation selects as ctrl-clicks.
    ASSERT_TRUE(ImplOf(List())->AutoSelectItems({1, 3}).ok);
    EXPECT_EQ(Selected(List()), (std::vector<int>{1, 3}));
    EXPECT_EQ(List().GetNextItem(-1, LVNI_FOCUSED), 3);
    // An empty set of items clears the selection.
    ASSERT_TRUE(ImplOf(List())->AutoSelectItems({}).ok);
    EXPECT_TRUE(Selected(List()).empty());

    // Empty space clears the selection, keeps the focus, and reports -1.
    ASSERT_TRUE(ImplOf(List())->AutoSelectItems({2}).ok);
    Events();
    r = ImplOf(List())->AutoClickItem(-1, false, false);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Selected(List()).empty());
    EXPECT_EQ(List().GetNextItem(-1, LVNI_FOCUSED), 2);
    ASSERT_EQ(Of(NM_CLICK).size(), 1u);
    EXPECT_EQ(Of(NM_CLICK)[0].item, -1);

    // A double click: the click, then the double click, on the item.
    Events();
    ASSERT_TRUE(ImplOf(List())->AutoClickItem(4, true, false).ok);
    auto codes = m_dlg->Codes();
    // Selecting item 4 may put state changes in front, so just the last two codes are compared.
    // The size is asserted first because size() - 2 is unsigned and would wrap round.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], NM_CLICK);
    EXPECT_EQ(codes.back(), NM_DBLCLK);
    EXPECT_EQ(Of(NM_DBLCLK)[0].item, 4);
}

TEST_F(ListCtrlTest, WithoutFullRowSelectASubItemClickIsEmptySpace) {
    Fill(List(), 2, 2);
    QRect row;
    RECT rc{};
    ASSERT_TRUE(List().GetItemRect(0, &rc, LVIR_BOUNDS));
    // The middle of column 1 of row 0, in viewport coordinates.
    QWidget* vp = ViewportOf(List());
    // With columns of 60 the point is 60 + 30 = 90 from the left. The item's rectangle is relative
    // to the list, while the click is given relative to the viewport, hence the mapping below.
    QPoint inList(List().GetColumnWidth(0) + List().GetColumnWidth(1) / 2,
                  (rc.top + rc.bottom) / 2);
    QPoint pos = vp->mapFrom(WidgetOf(List()), inList);
    Click(List(), pos);
    ASSERT_EQ(Of(NM_CLICK).size(), 1u);
    EXPECT_EQ(Of(NM_CLICK)[0].item, -1);
    EXPECT_EQ(List().GetSelectedCount(), 0u);
    // The same point now belongs to the row: the style alone turns empty space into item 0.
    List().SetExtendedStyle(LVS_EX_FULLROWSELECT);
    Events();
    Click(List(), pos);
    EXPECT_EQ(Of(NM_CLICK)[0].item, 0);
    EXPECT_EQ(Selected(List()), std::vector<int>{0});
}

TEST_F(ListCtrlTest, KeysSendKeyDownBeforeTheListActs) {
    Fill(List(), 3);
    WidgetOf(List())->setFocus();
    struct KeyCase {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        WORD vk;
    };
    const std::vector<KeyCase> cases = {
        {Qt::Key_Insert, Qt::NoModifier, {}, VK_INSERT},
        {Qt::Key_Insert, Qt::ControlModifier, {}, VK_INSERT},
        {Qt::Key_Delete, Qt::NoModifier, {}, VK_DELETE},
        {Qt::Key_Space, Qt::NoModifier, " ", VK_SPACE},
        {Qt::Key_A, Qt::NoModifier, "a", 'A'},
        {Qt::Key_F2, Qt::NoModifier, {}, VK_F2},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.vk);
        Events();
        PressKey(List(), c.key, c.mods, c.text);
        // Checked first because the lines after it index the first event. That event has to be
        // LVN_KEYDOWN, ahead of anything the key makes the list do.
        ASSERT_FALSE(m_dlg->m_events.empty());
        EXPECT_EQ(m_dlg->m_events[0].code, LVN_KEYDOWN);
        EXPECT_EQ(m_dlg->m_events[0].vk, c.vk);
        // F2 can open a label editor, which would otherwise take the keys sent later.
        List().CancelEditLabel();
    }
    // Down moves focus and selection.
    List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PressKey(List(), Qt::Key_Down);
    EXPECT_EQ(Selected(List()), std::vector<int>{1});
    PressKey(List(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(List()), (std::vector<int>{1, 2}));
    // Escape and Enter belong to the dialog.
    Events();
    PressKey(List(), Qt::Key_Escape);
    PressKey(List(), Qt::Key_Return);
    for (UINT code : m_dlg->Codes()) {
        EXPECT_NE(code, LVN_KEYDOWN);
    }
}

TEST_F(ListCtrlTest, LabelEditingCommitCancelAndRefusal) {
    Fill(List(), 3);
    // Committed with Enter: the handler decides (0 keeps the label).
    CEdit* edit = List().EditLabel(1);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(Of(LVN_BEGINLABELEDIT).size(), 1u);
    EXPECT_TRUE(Of(LVN_BEGINLABELEDIT)[0].hadEditor); // reachable from the handler
    EXPECT_EQ(Of(LVN_BEGINLABELEDIT)[0].text, "Item1");
    EXPECT_EQ(List().GetEditControl(), edit);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QString("Item1"));
    CAutoResult r = ImplOf(List())->AutoEditLabel("C:/data/*", true);
    ASSERT_TRUE(r.ok) << r.error;
    auto ends = Of(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].item, 1);
    EXPECT_TRUE(ends[0].hasText);
    EXPECT_EQ(ends[0].text, "C:/data/*");
    EXPECT_EQ(List().GetItemText(1, 0), "Item1");
    EXPECT_EQ(List().GetEditControl(), nullptr);

    // A non-zero result makes the new text the label.
    Events();
    // This answer remains set for the Escape case below, which thereby shows that a cancelled edit
    // keeps the old label even when the dialog answers non-zero.
    m_dlg->m_results[LVN_ENDLABELEDIT] = 1;
    ASSERT_NE(List().EditLabel(2), nullptr);
    ASSERT_TRUE(ImplOf(List())->AutoEditLabel("renamed", true).ok);
    EXPECT_EQ(List().GetItemText(2, 0), "renamed");

    // Escape cancels: the text is null and the label stays.
    Events();
    ASSERT_NE(List().EditLabel(0), nullptr);
    ASSERT_TRUE(ImplOf(List())->AutoEditLabel("ignored", false).ok);
    ends = Of(LVN_ENDLABELEDIT);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].hasText);
    EXPECT_EQ(List().GetItemText(0, 0), "Item0");
    EXPECT_TRUE(m_dlg->IsWindow());                            // Escape did not cancel the dialog
    EXPECT_FALSE(ImplOf(List())->AutoEditLabel("x", true).ok); // nothing being edited

    // A refused edit opens nothing and ends nothing.
    Events();
    m_dlg->m_results[LVN_BEGINLABELEDIT] = 1;
    EXPECT_EQ(List().EditLabel(0), nullptr);
    EXPECT_EQ(List().GetEditControl(), nullptr);
    EXPECT_EQ(m_dlg->Codes(), std::vector<UINT>{LVN_BEGINLABELEDIT});
}

TEST_F(ListCtrlTest, LabelEditEndsWithTheTextWhenTheFocusLeaves) {
    Fill(List(), 2);
    ASSERT_NE(List().EditLabel(0), nullptr);
    // The editor must really have the focus before it can lose it; moving on too early would leave
    // the edit open and the wait below would fail.
    ASSERT_TRUE(WaitFor([&] { return Editor() != nullptr && Editor()->hasFocus(); }));
    Editor()->setText("typed");
    WidgetOf(Tree())->setFocus();
    ASSERT_TRUE(WaitFor([&] { return !Of(LVN_ENDLABELEDIT).empty(); }));
    auto ends = Of(LVN_ENDLABELEDIT);
    EXPECT_TRUE(ends[0].hasText);
    EXPECT_EQ(ends[0].text, "typed");
    EXPECT_EQ(List().GetEditControl(), nullptr);
}

TEST_F(ListCtrlTest, F2EditsOnlyWithTheEditLabelsStyle) {
    Fill(List(), 2);
    Fill(SingleList(), 2);
    // Both lists get the same selected and focused item, so the style is what makes F2 act
    // differently.
    List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SingleList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PressKey(SingleList(), Qt::Key_F2);
    EXPECT_EQ(SingleList().GetEditControl(), nullptr);
    PressKey(List(), Qt::Key_F2);
    EXPECT_NE(List().GetEditControl(), nullptr);
    // EditLabel works whatever the style.
    EXPECT_NE(SingleList().EditLabel(1), nullptr);
    SingleList().CancelEditLabel();
}

TEST_F(ListCtrlTest, DestroyingTheListNotifiesEveryDeletedItem) {
    Fill(List(), 3);
    // Destruction first announces LVN_DELETEALLITEMS and then, as the dialog does not answer it
    // with non-zero, each item.
    List().DestroyWindow();
    EXPECT_EQ(m_dlg->Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM,
                                                 LVN_DELETEITEM}));
    // The notifications carry the items' data in index order, which lets an owner free what the
    // data points to.
    std::vector<LPARAM> data;
    for (const CNotifyEvent& e : Of(LVN_DELETEITEM)) {
        data.push_back(e.lNew);
    }
    EXPECT_EQ(data, (std::vector<LPARAM>{100, 101, 102}));
}

TEST_F(ListCtrlTest, DeleteAllItemsResultSparesThePerItemNotifications) {
    Fill(List(), 3);
    // A non-zero answer waives the notifications per item, yet the items are still removed. Data
    // owned by items must then be released while handling this one notification.
    m_dlg->m_results[LVN_DELETEALLITEMS] = 1;
    ASSERT_TRUE(List().DeleteAllItems());
    EXPECT_EQ(m_dlg->Codes(), std::vector<UINT>{LVN_DELETEALLITEMS});
    EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_F(ListCtrlTest, ClientAreaAndAutoSizedColumns) {
    RECT rc{};
    List().GetClientRect(&rc);
    EXPECT_GT(rc.right, 0);
    EXPECT_GT(rc.bottom, 0);
    EXPECT_LE(rc.right, WidgetOf(List())->width());
    List().InsertColumn(0, "A", LVCFMT_LEFT, 20);
    List().InsertColumn(1, "B", LVCFMT_LEFT, 20);
    List().InsertItem(0, "a rather long label for the first column");
    // Auto-sizing goes by the item's text: the long label widens the column from 20 to over 100,
    // though its heading is a single letter.
    ASSERT_TRUE(List().SetColumnWidth(0, LVSCW_AUTOSIZE));
    EXPECT_GT(List().GetColumnWidth(0), 100);
    ASSERT_TRUE(List().SetColumnWidth(0, 40));
    // The last column fills what is left.
    ASSERT_TRUE(List().SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER));
    // The first column was just set to 40, so the last gets the client width less 40. This relies
    // on the client area still being as wide as when rc was read.
    EXPECT_EQ(List().GetColumnWidth(1), rc.right - 40);
    // The columns are 0 and 1, so index 2 is refused.
    EXPECT_FALSE(List().SetColumnWidth(2, 10));
}

} // namespace
