// GetMessagePos: a command handler learns where the click that sent it
// happened, so that a popup menu opens there.
#include "FrameworkTestSupport.h"

namespace {

res::ModuleData Module() {
    res::DialogTemplate t;
    t.id = 410;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 200;
    t.cy = 80;
    t.caption = "Positions";
    // Left sits at x 5 and Right at x 140, so clicks on them have different x values, which the
    // last check of the test relies on.
    t.items = {PushButton("Left", 2000, 5, 5), PushButton("Right", 2001, 140, 55),
               PushButton("OK", IDOK, 75, 30, true)};
    res::ModuleData m;
    m.dialogs.push_back(t);
    return m;
}

class CPositionDlg : public CDialog {
public:
    CPositionDlg() : CDialog(410) {}
    struct SClick {
        POINT at;
        RECT button;
    };
    std::vector<SClick> m_clicks;

protected:
    void Record(int nID) {
        // Read inside the handler, while the click is still the message being handled; a later
        // message would bring its own position.
        const DWORD dwPos = GetMessagePos();
        SClick c{};
        // Each half is a signed 16-bit screen coordinate: 0xFFF6 must become -10, not 65526, as
        // happens on a monitor left of the primary one.
        c.at = {static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos))};
        // Taken now, in the same screen coordinates, because the button is gone once DoModal
        // returns.
        GetDlgItem(nID)->GetWindowRect(&c.button);
        m_clicks.push_back(c);
    }
    void OnLeft() { Record(2000); }
    void OnRight() { Record(2001); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPositionDlg, CDialog)
ON_BN_CLICKED(2000, &CPositionDlg::OnLeft)
ON_BN_CLICKED(2001, &CPositionDlg::OnRight)
END_MESSAGE_MAP()

class MessagePosTest : public FrameworkTest {
protected:
    void SetUp() override { m_module = std::make_unique<CTestModule>(Module()); }
    void TearDown() override {
        FrameworkTest::TearDown();
        m_module.reset();
    }
    std::unique_ptr<CTestModule> m_module;
};

TEST_F(MessagePosTest, AClickedButtonsHandlerGetsThePointOfTheClick) {
    CPositionDlg dlg;
    // Started before DoModal, which blocks until the driver's click on OK ends the dialog.
    CDriverHandle driver = RunDriver([](CAutomation& a) {
        ASSERT_TRUE(a.WaitForDialog(410));
        ASSERT_TRUE(a.Click(2000));
        ASSERT_TRUE(a.Click(2001));
        ASSERT_TRUE(a.Click(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    ASSERT_EQ(dlg.m_clicks.size(), 2u);
    for (const CPositionDlg::SClick& c : dlg.m_clicks) {
        EXPECT_GE(c.at.x, c.button.left);
        EXPECT_LT(c.at.x, c.button.right);
        EXPECT_GE(c.at.y, c.button.top);
        EXPECT_LT(c.at.y, c.button.bottom);
    }
    // A position left over from the first click would be equal here.
    EXPECT_NE(dlg.m_clicks[0].at.x, dlg.m_clicks[1].at.x);
}

} // namespace
