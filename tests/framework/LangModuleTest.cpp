// Dialogs from the shipped English module: the configuration dialog with a
// page in it is opened, driven and screenshotted through the automation, and
// every template of the module is laid out so that its controls lie inside
// the dialog and their texts are not cut. The same program runs a second
// time with QT_SCALE_FACTOR=2 (see CMakeLists.txt), so the layout check also
// holds at 200 % scaling.
#include "FrameworkTestSupport.h"

#include <cfgp/CfgResource.h>
#include <framework/QtBridge.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

const char* EnglishModulePath() {
    return CFGP_DEMO_DIR "/Lang/1033/Lang.dll";
}

// The configuration dialog's template with the General page in its page
// area, as the plug-in shows it.
class CHostDlg : public CDialog {
public:
    CHostDlg() : CDialog(IDD_CONFIG) {}
    CDialog m_page;
    UINT m_testMemoryAtOk = BST_INDETERMINATE;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (!m_page.Create(IDD_PAGE_GENERAL, this))
            return TRUE;
        RECT area;
        GetDlgItem(IDC_CONFIG_PLACEHOLDER)->GetWindowRect(&area);
        ScreenToClient(&area);
        m_page.MoveWindow(&area);
        m_page.ShowWindow(SW_SHOW);
        return TRUE;
    }
    void OnOK() override {
        m_testMemoryAtOk = m_page.IsDlgButtonChecked(IDC_GENERAL_TESTMEMORY);
        CDialog::OnOK();
    }
};

class LangModuleTest : public FrameworkTest {
protected:
    void SetUp() override {
        m_hModule = LoadLibraryA(EnglishModulePath());
        ASSERT_NE(m_hModule, nullptr) << EnglishModulePath() << ": " << Win32ModuleLoadError();
        m_hPrevious = AfxGetResourceHandle();
        AfxSetResourceHandle(m_hModule);
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        if (m_hModule != nullptr) {
            AfxSetResourceHandle(m_hPrevious);
            FreeLibrary(m_hModule);
        }
    }
    HMODULE m_hModule = nullptr;
    HINSTANCE m_hPrevious = nullptr;
};

// A run under QT_SCALE_FACTOR must really be scaled, or the layout check
// would prove nothing about scaling.
TEST_F(LangModuleTest, RunsAtTheScaleAskedFor) {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    double expected = factor ? std::atof(factor) : 1.0;
    EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), expected);
}

TEST_F(LangModuleTest, ConfigDialogWithAPageIsOpenedDrivenAndScreenshotted) {
    std::string png = TempDir() + "/config.png";
    CHostDlg dlg;
    CDriverHandle driver = RunDriver([&](CAutomation& a) {
        CAutoValue<HWND> d = a.WaitForDialog(IDD_CONFIG);
        ASSERT_TRUE(d) << d.error;
        CAutoValue<std::string> title = a.GetTitle();
        ASSERT_TRUE(title) << title.error;
        EXPECT_EQ(title.value, "Tarvo Antivirus Settings");
        CAutoValue<std::string> text = a.GetText(IDC_GENERAL_TESTMEMORY);
        ASSERT_TRUE(text) << text.error;
        EXPECT_EQ(text.value, "&Test the memory when the program starts");
        CAutoResult r = a.ExpectChecked(IDC_GENERAL_TESTMEMORY, false);
        EXPECT_TRUE(r) << r.error;
        r = a.Click(IDC_GENERAL_TESTMEMORY);
        EXPECT_TRUE(r) << r.error;
        r = a.ExpectChecked(IDC_GENERAL_TESTMEMORY, true);
        EXPECT_TRUE(r) << r.error;
        // The mnemonic of another check box of the page works as for a person.
        r = a.PressKey(0, 'F', CAutomation::kAlt);
        EXPECT_TRUE(r) << r.error;
        r = a.WaitUntil([&] { return dlg.m_page.IsDlgButtonChecked(IDC_GENERAL_FLOPPIES); },
                        "the floppy check box checked by its mnemonic");
        EXPECT_TRUE(r) << r.error;
        r = a.Screenshot(png);
        EXPECT_TRUE(r) << r.error;
        r = a.Click(IDOK);
        EXPECT_TRUE(r) << r.error;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_EQ(dlg.m_testMemoryAtOk, static_cast<UINT>(BST_CHECKED));

    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                   static_cast<int>(bytes.size()), "PNG"));
    EXPECT_GT(image.width(), 200);
    EXPECT_GT(image.height(), 150);
}

// Why a control's text does not fit, or "" when it does.
std::string TextCut(QWidget* w) {
    QFontMetrics fm(w->font());
    QString text;
    int room = w->width();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return "";
        text = label->text();
        if (label->wordWrap()) {
            int needed = label->heightForWidth(w->width());
            return needed <= w->height() ? ""
                                         : "needs " + std::to_string(needed) +
                                               " px of height, has " + std::to_string(w->height());
        }
        room -= 2 * label->margin();
    } else if (qobject_cast<QCheckBox*>(w) != nullptr ||
               qobject_cast<QRadioButton*>(w) != nullptr) {
        // The indicator, its spacing and the text as the style lays them out.
        int needed = w->sizeHint().width();
        return needed <= room
                   ? ""
                   : "needs " + std::to_string(needed) + " px, has " + std::to_string(room);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        text = button->text();
        room -= 4;
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
        room -= 16;
    } else {
        return "";
    }
    int needed = fm.horizontalAdvance(AfxStripMnemonic(text));
    if (fm.height() > w->height())
        return "text height " + std::to_string(fm.height()) + " px, has " +
               std::to_string(w->height());
    return needed <= room ? ""
                          : "needs " + std::to_string(needed) + " px, has " + std::to_string(room);
}

// Every control of a dialog inside its client area, every text fitting.
void ExpectLaidOut(CDialog& dlg, int templateId) {
    RECT client;
    dlg.GetClientRect(&client);
    QWidget* dialog = AfxGetWidget(dlg.m_hWnd);
    ASSERT_NE(dialog, nullptr);
    int controls = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        HWND h = AfxGetHwnd(w);
        // A label of size 0 only names the field after it for screen readers.
        if (h == nullptr || w->geometry().isEmpty())
            continue;
        ++controls;
        std::string what = "control " + std::to_string(GetDlgCtrlID(h)) + " (\"" +
                           AfxFromQString(w->accessibleName()) + "\") of dialog " +
                           std::to_string(templateId);
        RECT r;
        ::GetWindowRect(h, &r);
        dlg.ScreenToClient(&r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << what << " lies at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom
            << " outside the client area " << client.right << "x" << client.bottom;
        std::string cut = TextCut(w);
        EXPECT_EQ(cut, "") << what << ": text cut";
    }
    EXPECT_GT(controls, 0) << "dialog " << templateId;
}

TEST_F(LangModuleTest, EveryTemplateFitsItsControlsAndTheirTexts) {
    std::ifstream in(EnglishModulePath(), std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res::ModuleData data;
    std::string error;
    ASSERT_TRUE(res::ReadModule(bytes.data(), bytes.size(), data, error)) << error;
    ASSERT_FALSE(data.dialogs.empty());
    CDialog host(IDD_CONFIG);
    ASSERT_TRUE(host.Create(IDD_CONFIG, nullptr));
    host.ShowWindow(SW_SHOW);
    for (const res::DialogTemplate& t : data.dialogs) {
        SCOPED_TRACE("template " + std::to_string(t.id));
        CDialog dlg(static_cast<UINT>(t.id));
        bool page = (t.style & WS_CHILD) != 0;
        ASSERT_TRUE(dlg.Create(static_cast<UINT>(t.id), page ? &host : nullptr));
        dlg.ShowWindow(SW_SHOW);
        QApplication::processEvents();
        ExpectLaidOut(dlg, t.id);
        dlg.DestroyWindow();
    }
    host.DestroyWindow();
}

} // namespace
