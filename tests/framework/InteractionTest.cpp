// Popup menus, message boxes and file dialogs answered through automation,
// and screenshots.
#include "FrameworkTestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>

#include <fstream>

namespace {

// Evaluates the step once and fails with its source text and error. The assertion returns from the
// enclosing function, so this works only where that returns void, as the driver lambdas do. The
// do-while makes it a single statement.
#define CHECK_STEP(step)                                                                           \
    do {                                                                                           \
        CAutoResult r_ = (step);                                                                   \
        ASSERT_TRUE(r_) << #step << ": " << r_.error;                                              \
    } while (false)

// Holds one dialog, one menu with two submenus and one string, each with the id that
// CInteractionDlg loads it by.
res::ModuleData Module() {
    res::DialogTemplate t;
    t.id = 400;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 160;
    t.cy = 60;
    t.caption = "Interaction";
    t.items = {PushButton("&Add", 2000, 5, 5), PushButton("Ask", 2001, 60, 5),
               PushButton("Browse", 2002, 5, 25), PushButton("OK", IDOK, 60, 40, true),
               PushButton("Cancel", IDCANCEL, 105, 40)};
    res::Menu menu;
    menu.id = 1066;
    res::MenuItem first;
    first.text = "First";
    // Command 999 exists, but in the submenu that is not opened, so choosing it must fail just as
    // for an unknown id.
    first.children = {res::MenuItem{"Ignored", 999, false, false, false, {}}};
    res::MenuItem second;
    second.text = "Types";
    // The entries cover the cases a menu can show: plain commands, a separator with no text and id
    // 0, and a disabled command, 57680.
    second.children = {res::MenuItem{"&WinPopup", 365, false, false, false, {}},
                       res::MenuItem{"", 0, true, false, false, {}},
                       res::MenuItem{"&SMTP", 351, false, false, false, {}},
                       res::MenuItem{"&ICQ", 57680, false, true, false, {}}};
    menu.items = {first, second};
    res::ModuleData m;
    m.dialogs.push_back(t);
    m.menus.push_back(menu);
    m.strings.push_back({21040, "The test alert was sent."});
    return m;
}

// Each button opens one kind of interaction and stores its outcome in a field. The handlers block
// until that interaction is answered, so the driver has to answer it from outside.
class CInteractionDlg : public CDialog {
public:
    CInteractionDlg() : CDialog(400) {}
    std::vector<UINT> m_commands;
    int m_answer = 0;
    INT_PTR m_fileResult = 0;
    std::string m_path;
    std::string m_initialName;

protected:
    void OnAdd() {
        CMenu menu;
        if (!menu.LoadMenu(1066))
            return;
        // Submenus count from 0, so 1 is "Types" and not "First".
        CMenu* types = menu.GetSubMenu(1);
        RECT rc;
        GetDlgItem(2000)->GetWindowRect(&rc);
        // The dialog is passed as owner, so the chosen command arrives in its OnCommand. The menu
        // opens at the lower left corner of the button.
        types->TrackPopupMenu(TPM_LEFTALIGN, rc.left, rc.bottom, this);
    }
    void OnAsk() { m_answer = AfxMessageBox(21040, MB_YESNO | MB_ICONQUESTION); }
    void OnBrowse() {
        CFileDialog dlg(TRUE, "rpt", m_initialName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Reports (*.rpt)|*.rpt|All files (*.*)|*.*||", this,
                        OPENFILENAME_SIZE_VERSION_400);
        // Stored even on Cancel, so the tests can compare the result and the path for both
        // outcomes.
        m_fileResult = dlg.DoModal();
        m_path = dlg.GetPathName();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        UINT id = LOWORD(wParam);
        // Only the three menu ids are noted, which keeps button clicks out of the list. Everything
        // still goes on to the base class, or the message map would no longer see the buttons.
        if (id == 365 || id == 351 || id == 57680)
            m_commands.push_back(id);
        return CDialog::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInteractionDlg, CDialog)
ON_BN_CLICKED(2000, &CInteractionDlg::OnAdd)
ON_BN_CLICKED(2001, &CInteractionDlg::OnAsk)
ON_BN_CLICKED(2002, &CInteractionDlg::OnBrowse)
END_MESSAGE_MAP()

class InteractionTest : public FrameworkTest {
protected:
    void SetUp() override { m_module = std::make_unique<CTestModule>(Module()); }
    void TearDown() override {
        FrameworkTest::TearDown();
        m_module.reset();
    }
    std::unique_ptr<CTestModule> m_module;
};

TEST_F(InteractionTest, PopupMenuSendsTheChosenCommandToItsOwner) {
    CInteractionDlg dlg;
    CDriverHandle driver = RunDriver([](CAutomation& a) {
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(2000));
        CAutoValue<std::vector<std::string>> items = a.WaitForPopupMenu();
        ASSERT_TRUE(items) << items.error;
        // Texts come without their ampersands, and the separator counts as an empty entry.
        EXPECT_EQ(items.value, (std::vector<std::string>{"WinPopup", "", "SMTP", "ICQ"}));
        // A refused choice leaves the menu open: both errors here are followed by a valid choice
        // without a new click on the button.
        EXPECT_EQ(a.ChooseMenuCommand(57680).error, "menu command 57680 is disabled");
        EXPECT_EQ(a.ChooseMenuCommand(999).error, "the popup menu has no command 999");
        CHECK_STEP(a.ChooseMenuCommand(351));
        // Waits until the dialog can be used again, as the menu has to be gone before the next
        // click.
        CHECK_STEP(a.WaitForDialog(400));
        // A dismissed menu sends nothing.
        CHECK_STEP(a.Click(2000));
        CHECK_STEP(a.WaitForPopupMenu());
        CHECK_STEP(a.DismissPopupMenu());
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    // Exactly one command, from three tries to choose and one dismissed menu.
    EXPECT_EQ(dlg.m_commands, std::vector<UINT>{351});
}

TEST_F(InteractionTest, MessageBoxIsFoundReadAndAnswered) {
    CInteractionDlg dlg;
    CDriverHandle driver = RunDriver([](CAutomation& a) {
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(2001));
        CAutoValue<std::string> text = a.WaitForMessageBox();
        ASSERT_TRUE(text) << text.error;
        EXPECT_EQ(text.value, "The test alert was sent.");
        // Controls of the dialog are out of reach while the box is open.
        CAutoResult blocked = a.Click(IDOK);
        EXPECT_FALSE(blocked);
        EXPECT_EQ(blocked.error,
                  "a message box (\"The test alert was sent.\") is open, not a dialog");
        // The box offers Yes and No, so OK is refused and the box stays open for the real answer.
        EXPECT_FALSE(a.AnswerMessageBox(IDOK));
        CHECK_STEP(a.AnswerMessageBox(IDNO));
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_EQ(dlg.m_answer, IDNO);
}

// A wait of 0 ms still gets the UI thread's answer, however busy the UI thread
// is, and never leaves behind a step that reads the driver's finished frame.
TEST_F(InteractionTest, ZeroWaitGetsTheAnswerOfABusyUiThread) {
    CInteractionDlg dlg;
    CDriverHandle driver = RunDriver([](CAutomation& a) {
        CHECK_STEP(a.WaitForDialog(400));
        for (int i = 0; i < 5; ++i) {
            // Queues a sleep of 30 ms on the UI thread, so it is likely to be busy when the wait
            // of 0 ms begins.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QThread::msleep(30); }, Qt::QueuedConnection);
            int answers = 0;
            // The condition is true on its first call and false on any later one, so it would fail
            // if the first answer were thrown away.
            CHECK_STEP(a.WaitUntil([&answers] { return ++answers == 1; }, "the first answer", 0));
            EXPECT_EQ(answers, 1);
            int calls = 0;
            // The counter never goes below zero, so this wait must fail, but only after asking
            // once: calls is 1, not 0. Both counters live in this loop, so no call may come after
            // WaitUntil has returned.
            CAutoResult no = a.WaitUntil([&calls] { return ++calls < 0; }, "nothing", 0);
            EXPECT_FALSE(no);
            EXPECT_EQ(calls, 1);
        }
        CHECK_STEP(a.Click(IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
}

TEST_F(InteractionTest, FileDialogGivesTheFullPathWithTheDefaultExtensionOrCancel) {
    std::string dir = TempDir();
    CInteractionDlg dlg;
    // Starts with a wildcard as the file name, which must not find its way into the resulting
    // path.
    dlg.m_initialName = "*";
    CDriverHandle driver = RunDriver([&](CAutomation& a) {
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(2002));
        CHECK_STEP(a.WaitForFileDialog());
        // The name has no extension, so the dialog's default "rpt" is added and the path ends in
        // "/scan.rpt".
        CHECK_STEP(a.AnswerFileDialog(dir + "/scan"));
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_EQ(dlg.m_fileResult, IDOK);
    EXPECT_EQ(dlg.m_path, dir + "/scan.rpt");

    CInteractionDlg again;
    // A name is preset this time, so the empty path after Cancel shows that the preset is not
    // handed back as a choice.
    again.m_initialName = dir + "/scan.rpt";
    CDriverHandle second = RunDriver([](CAutomation& a) {
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(2002));
        CHECK_STEP(a.WaitForFileDialog());
        CHECK_STEP(a.CancelFileDialog());
        CHECK_STEP(a.WaitForDialog(400));
        CHECK_STEP(a.Click(IDOK));
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    second.Join();
    EXPECT_EQ(again.m_fileResult, IDCANCEL);
    EXPECT_EQ(again.m_path, "");
}

TEST_F(InteractionTest, ScreenshotIsAPngAndLeftWindowsAreClosedAndReported) {
    std::string png = TempDir() + "/dialog.png";
    CInteractionDlg dlg;
    CDriverHandle driver = RunDriver(
        [&](CAutomation& a) {
            CHECK_STEP(a.WaitForDialog(400));
            CAutoValue<std::string> title = a.GetTitle();
            EXPECT_EQ(title.value, "Interaction");
            EXPECT_TRUE(a.Screenshot(png));
            // Returning without closing the dialog: the handle closes it.
        },
        1000);
    // Nobody pressed a button: the dialog was closed for the driver, so the result is -1 and not
    // IDOK or IDCANCEL.
    EXPECT_EQ(dlg.DoModal(), -1);
    driver.Join();
    // The leftover dialog is reported as a problem and not silently closed, so a driver that
    // forgets its last step is noticed.
    EXPECT_EQ(driver.Problems(), "left open: a dialog (400) is open");
    std::ifstream in(png, std::ios::binary);
    // Zeroed, so a file that is missing or too short gives a failed comparison and not leftover
    // memory.
    char header[8] = {};
    in.read(header, 8);
    // A PNG file starts with a signature of eight bytes whose second to fourth are the letters
    // PNG, hence the offset of 1.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
}

} // namespace
