// Buttons, edits and the trackbar: template radio groups, notifications on
// user action only, password masking, text capacities, clamping.
#include "FrameworkTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QLineEdit>

namespace {

// The order of the items matters: a WS_GROUP item starts a group that runs up to the next WS_GROUP
// item. That gives the radio groups 1004 to 1005 and 1006 to 1007, and the Static, which has
// WS_GROUP too, closes the second one.
res::ModuleData Module() {
    res::DialogTemplate t;
    t.id = 200;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 200;
    t.cy = 120;
    t.caption = "Controls";
    t.items = {
        Item("Button", "Check", 1003, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 80, 10),
        Item("Button", "Plain", 1010, BS_CHECKBOX | WS_TABSTOP, 7, 19, 80, 10),
        // Two groups under the same parent, split by WS_GROUP.
        Item("Button", "One", 1004, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 31, 60, 10),
        Item("Button", "Two", 1005, BS_AUTORADIOBUTTON, 7, 43, 60, 10),
        Item("Button", "Three", 1006, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 31, 60, 10),
        Item("Button", "Four", 1007, BS_AUTORADIOBUTTON, 80, 43, 60, 10),
        Item("Static", "", -1, SS_LEFT | WS_GROUP, 0, 0, 1, 1),
        Item("Edit", "", 1001, WS_TABSTOP | ES_AUTOHSCROLL, 7, 55, 100, 12),
        Item("Edit", "", 1002, WS_TABSTOP | ES_PASSWORD, 7, 69, 100, 12),
        Item("Edit", "", 1011, WS_TABSTOP | ES_NUMBER, 110, 69, 60, 12),
        Item("msctls_trackbar32", "", 1214, WS_TABSTOP, 7, 85, 120, 15),
    };
    res::ModuleData m;
    m.dialogs.push_back(t);
    return m;
}

// Records what its controls report, so that a test can tell a notification from a silent change of
// state. Clicks come in through OnCommand, trackbar moves and edit changes through the message
// map.
class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(200) {}
    std::vector<int> m_clicked;
    std::vector<UINT> m_scrolls;
    int m_changes = 0;

protected:
    void OnClicked(UINT id) { m_clicked.push_back(static_cast<int>(id)); }
    void OnHScroll(UINT code, UINT, CWnd* bar) {
        if (bar != nullptr && bar->GetDlgCtrlID() == 1214)
            m_scrolls.push_back(code);
    }
    void OnEditChange() { ++m_changes; }
    // The high word of wParam is the notification code and the low word the control's id. Ids
    // below 1000, such as IDOK, are not recorded. The base class must still get the message, or
    // the EN_CHANGE entry of the map would not be reached.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= 1000)
            OnClicked(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

// EN_CHANGE is mapped for edit 1001 alone, so typing into 1002 or 1011 leaves m_changes as it is.
BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
ON_WM_HSCROLL()
ON_EN_CHANGE(1001, &CControlsDlg::OnEditChange)
END_MESSAGE_MAP()

class ControlsCoreTest : public FrameworkTest {
protected:
    void SetUp() override {
        // The module has to exist before Create, which looks up template 200 in it.
        m_module = std::make_unique<CTestModule>(Module());
        ASSERT_TRUE(m_dlg.Create(200, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The reverse of SetUp: the window goes first, then the base class cleans up, and the
        // module that held the template is released last.
        m_dlg.DestroyWindow();
        FrameworkTest::TearDown();
        m_module.reset();
    }
    std::unique_ptr<CTestModule> m_module;
    CControlsDlg m_dlg;
    CAutomation m_auto{2000};
};

TEST_F(ControlsCoreTest, RadioGroupsFollowTheTemplateNotTheParent) {
    struct Step {
        int click;
        std::vector<int> checked;
    };
    // The steps build on each other. 1004 and 1006 are in different groups and stay checked
    // together; 1005 then clears 1004 but leaves 1006, and 1007 clears 1006 but leaves 1005.
    const std::vector<Step> steps = {
        {1004, {1004}},       {1006, {1004, 1006}}, {1005, {1005, 1006}},
        {1007, {1005, 1007}}, {1007, {1005, 1007}}, // clicking the checked one keeps it checked
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        ASSERT_TRUE(m_auto.Click(s.click));
        std::vector<int> checked;
        for (int id = 1004; id <= 1007; ++id) {
            if (m_dlg.IsDlgButtonChecked(id) == BST_CHECKED)
                checked.push_back(id);
        }
        EXPECT_EQ(checked, s.checked);
    }
    // Arrow keys move within the group and choose.
    ASSERT_TRUE(m_auto.PressKey(1005, VK_UP));
    // The steps ended with 1005 and 1007 checked. The key moves the first group from 1005 to 1004
    // and must not touch the second.
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(1004, 1005), 1004);
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(1006, 1007), 1007);
    // CheckRadioButton sets a range without notifications.
    m_dlg.m_clicked.clear();
    m_dlg.CheckRadioButton(1006, 1007, 1006);
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(1006, 1007), 1006);
    EXPECT_TRUE(m_dlg.m_clicked.empty());
}

TEST_F(ControlsCoreTest, UserClicksNotifyAndProgrammaticChangesDoNot) {
    CButton* box = static_cast<CButton*>(m_dlg.GetDlgItem(1003));
    box->SetCheck(BST_CHECKED);
    m_dlg.CheckDlgButton(1003, BST_UNCHECKED);
    // Box 1010 is checked in advance so that the click below can show the difference: an automatic
    // box would change to unchecked, this one has to stay checked.
    m_dlg.CheckDlgButton(1010, BST_CHECKED);
    EXPECT_TRUE(m_dlg.m_clicked.empty());
    ASSERT_TRUE(m_auto.Click(1003));
    EXPECT_EQ(box->GetCheck(), BST_CHECKED);
    // A plain check box only notifies; the program decides its state.
    ASSERT_TRUE(m_auto.Click(1010));
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(1010), BST_CHECKED);
    EXPECT_EQ(m_dlg.m_clicked, (std::vector<int>{1003, 1010}));
    // A disabled box keeps and reports its state and takes no clicks.
    m_dlg.GetDlgItem(1003)->EnableWindow(FALSE);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(1003), BST_CHECKED);
    CAutoResult r = m_auto.Click(1003);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "control 1003 is disabled");
    EXPECT_EQ(m_auto.ExpectChecked(1003, false).error,
              "control 1003: expected unchecked, found checked");
    // Disabling the whole dialog leaves each control's own state alone.
    m_dlg.GetDlgItem(1003)->EnableWindow(TRUE);
    m_dlg.EnableWindow(FALSE);
    // IsWindowEnabled tells the control's own flag, which stays set under a disabled dialog. The
    // click is refused all the same, because the parent takes no input.
    EXPECT_TRUE(m_dlg.GetDlgItem(1003)->IsWindowEnabled());
    EXPECT_FALSE(m_auto.Click(1003));
    m_dlg.EnableWindow(TRUE);
    EXPECT_TRUE(m_auto.Click(1003));
}

TEST_F(ControlsCoreTest, EditsMaskPasswordsCutTextsAndTakeDigitsOnly) {
    auto* password = qobject_cast<QLineEdit*>(AfxGetWidget(m_dlg.GetDlgItem(1002)->m_hWnd));
    // The cast gives null when the control is not built on a QLineEdit, so this also checks the
    // kind of widget.
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(m_auto.Type(1002, "s3cret"));
    std::string text;
    m_dlg.GetDlgItemText(1002, text);
    EXPECT_EQ(text, "s3cret");
    // The program reads the real text while the screen shows something else.
    EXPECT_NE(password->displayText(), QStringLiteral("s3cret"));

    // Capacity: cut, terminated, never half a character.
    m_dlg.SetDlgItemText(1001, "h\xC3\xA9llo");
    // Filled with x so that a missing terminator would show. The text has 6 bytes, as the second
    // character takes two. A capacity of 4 leaves room for 3 bytes, "h" and the whole second
    // character; a capacity of 3 leaves 2, which would split it, so only "h" is copied.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(m_dlg.GetDlgItemText(1001, buffer, 4), 3);
    EXPECT_STREQ(buffer, "h\xC3\xA9");
    char small[3];
    EXPECT_EQ(m_dlg.GetDlgItemText(1001, small, 3), 1);
    EXPECT_STREQ(small, "h");
    EXPECT_EQ(m_dlg.GetDlgItemText(1001, buffer, 0), 0);
    // The length counts bytes: 6 for five characters.
    EXPECT_EQ(m_dlg.GetDlgItem(1001)->GetWindowTextLength(), 6);

    // Typing replaces the text; both typing and SetWindowText send EN_CHANGE.
    int before = m_dlg.m_changes;
    ASSERT_TRUE(m_auto.Type(1001, "abc"));
    EXPECT_EQ(m_auto.GetText(1001).value, "abc");
    // Only an increase is asked for, since typing may send one notification per character or one
    // for the whole text.
    EXPECT_GT(m_dlg.m_changes, before);

    // ES_NUMBER: letters typed are refused, texts set are kept.
    ASSERT_TRUE(m_auto.Type(1011, "4a2"));
    EXPECT_EQ(m_auto.GetText(1011).value, "42");
    m_dlg.SetDlgItemText(1011, "-5x");
    BOOL ok = TRUE;
    // SetDlgItemText gets past the digits-only rule, so the edit really holds "-5x". The number is
    // read up to the x and the rest is ignored.
    EXPECT_EQ(static_cast<int>(m_dlg.GetDlgItemInt(1011, &ok, TRUE)), -5);
    EXPECT_TRUE(ok);
    m_dlg.SetDlgItemText(1011, "x");
    EXPECT_EQ(m_dlg.GetDlgItemInt(1011, &ok), 0u);
    EXPECT_FALSE(ok);
}

TEST_F(ControlsCoreTest, DlgItemIntTakesTheLeadingNumberWithinItsType) {
    // The pairs sit on both sides of each limit: 4294967295 is the largest unsigned value and one
    // more fails, and signed numbers run from -2147483648 to 2147483647. A number out of range
    // gives 0 and FALSE, not the nearest limit. Blanks may stand before the number, but not
    // between sign and digits.
    const struct {
        const char* text;
        BOOL bSigned;
        UINT value;
        BOOL ok;
    } cases[] = {
        {" \t42 KB", FALSE, 42, TRUE},
        {"+7", FALSE, 7, TRUE},
        {"-5", FALSE, 0, FALSE}, // a sign the type has not
        {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"4294967295", FALSE, 0xFFFFFFFFu, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483647", TRUE, 0x7FFFFFFFu, TRUE},
        {"2147483648", TRUE, 0, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE},
        {"-2147483649", TRUE, 0, FALSE},
        {"99999999999999999999", FALSE, 0, FALSE},
        {"- 5", TRUE, 0, FALSE},
        {"", TRUE, 0, FALSE},
    };
    for (const auto& c : cases) {
        m_dlg.SetDlgItemText(1011, c.text);
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison
        // below.
        BOOL ok = 7;
        EXPECT_EQ(m_dlg.GetDlgItemInt(1011, &ok, c.bSigned), c.value)
            << '"' << c.text << "\" signed " << c.bSigned;
        EXPECT_EQ(ok, c.ok) << '"' << c.text << "\" signed " << c.bSigned;
    }
}

TEST_F(ControlsCoreTest, ExpectationsNameWhatWasFound) {
    m_dlg.SetDlgItemText(1001, "abc");
    // The expectations run while this array is being filled, all against the same state of the
    // dialog; the loop only compares what they returned.
    const struct {
        const char* what;
        CAutoResult result;
        const char* error; // "" for success
    } cases[] = {
        {"checked", m_auto.ExpectChecked(1003), "control 1003: expected checked, found unchecked"},
        {"unchecked", m_auto.ExpectChecked(1003, false), ""},
        {"disabled", m_auto.ExpectEnabled(1001, false),
         "control 1001: expected disabled, found enabled"},
        {"hidden", m_auto.ExpectVisible(1002, false),
         "control 1002: expected hidden, found visible"},
        {"text", m_auto.ExpectText(1001, "x"), "control 1001: expected \"x\", found \"abc\""},
        {"same text", m_auto.ExpectText(1001, "abc"), ""},
        // A control that cannot be read fails as the reading does.
        {"missing", m_auto.ExpectChecked(4242), "control 4242 not found in dialog 200"},
    };
    for (const auto& c : cases) {
        // An empty error text in the table means that the expectation must succeed.
        EXPECT_EQ(c.result.ok, *c.error == '\0') << c.what;
        EXPECT_EQ(c.result.error, c.error) << c.what;
    }
}

TEST_F(ControlsCoreTest, TrackbarClampsAndNotifiesOnlyUserMoves) {
    auto* slider = static_cast<CSliderCtrl*>(m_dlg.GetDlgItem(1214));
    EXPECT_EQ(slider->GetRangeMin(), 0);
    EXPECT_EQ(slider->GetRangeMax(), 100);
    slider->SetRange(0, 7, FALSE);
    // With the range 0 to 7, setting 9 gives 7 and setting -1 gives 0, while both 5 and 7 stay as
    // they are.
    const std::vector<std::pair<int, int>> cases = {{5, 5}, {9, 7}, {-1, 0}, {7, 7}};
    for (auto [set, expected] : cases) {
        slider->SetPos(set);
        EXPECT_EQ(slider->GetPos(), expected) << set;
    }
    EXPECT_TRUE(m_dlg.m_scrolls.empty());
    ASSERT_TRUE(m_auto.SetTrackbarPos(1214, 3));
    EXPECT_EQ(slider->GetPos(), 3);
    EXPECT_FALSE(m_dlg.m_scrolls.empty());
    // How many codes a move sends is left open; only the last one is fixed, as it tells the
    // program that the move is over.
    EXPECT_EQ(m_dlg.m_scrolls.back(), TB_ENDTRACK);
    // A user's move outside the range is refused with an error, where SetPos would have clamped 8
    // to 7.
    EXPECT_EQ(m_auto.SetTrackbarPos(1214, 8).error, "position 8 is outside 0..7");
    // A smaller range pulls the position in.
    slider->SetRange(0, 2);
    EXPECT_EQ(slider->GetPos(), 2);
}

// After SubclassWindow the handle leads to the caller's own object, and a second object cannot
// take the same window. Detach gives the handle back without destroying the control, and
// FromHandle then finds another object that is still a CButton.
TEST_F(ControlsCoreTest, SubclassedObjectsSeeTheControlsMessages) {
    CButton box;
    ASSERT_TRUE(box.SubclassWindow(m_dlg.GetDlgItem(1003)->m_hWnd));
    EXPECT_EQ(CWnd::FromHandle(box.m_hWnd), &box);
    CButton other;
    EXPECT_FALSE(other.SubclassWindow(box.m_hWnd));
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(1003), BST_CHECKED);
    HWND h = box.Detach();
    EXPECT_NE(CWnd::FromHandle(h), &box);
    EXPECT_TRUE(CWnd::FromHandle(h)->IsKindOf(RUNTIME_CLASS(CButton)));
}

} // namespace
