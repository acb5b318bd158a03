// The functions of the UI library: image lists, skins, message boxes, help.
#include "UiTestSupport.h"

#include <framework/ImageList.h>
#include <framework/QtBridge.h>
#include <ui/HelpWindow.h>
#include <ui/kivUInt.h>
#include <win32/WinError.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Adds nothing to UiTest beyond a suite name of its own. Each test still gets its own product
// folder, with English and German modules written and the libraries already up.
class UiLibraryTest : public UiTest {};

TEST_F(UiLibraryTest, ImageListsHaveTheSameIndexesAndAPictureForEveryOne) {
    // The argument picks the size: 0 gives the 16 by 16 list and 1 the 32 by 32 list. Any page may
    // use an index with either size, so the two lists must stay equally long.
    CImageList* pSmall = usiGetImageList(0);
    CImageList* pLarge = usiGetImageList(1);
    ASSERT_NE(pSmall, nullptr);
    ASSERT_NE(pLarge, nullptr);
    EXPECT_EQ(usiGetImageList(2), nullptr);
    EXPECT_EQ(pSmall->GetImageCount(), pLarge->GetImageCount());
    // Indexes start at 0, so index 93 needs a count of at least 93 + 1 = 94. Raise the bound when
    // a page starts to use a higher index.
    EXPECT_GE(pSmall->GetImageCount(), 94); // up to 93, the recipient headings
    int cx = 0, cy = 0;
    ASSERT_TRUE(pSmall->GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    ASSERT_TRUE(pLarge->GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(cy, 32);
    // The indexes the pages use, then every other one (neutral, but not blank).
    const int used[] = {0, 8, 12, 18, 20, 44, 45, 46, 47, 48, 53, 54, 55, 58, 59, 63, 93};
    for (int i : used)
        for (CImageList* pList : {pSmall, pLarge}) {
            const QIcon icon = CImageList::GetIcon(pList->GetSafeHandle(), i);
            EXPECT_FALSE(icon.isNull()) << "index " << i;
            EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << "index " << i;
        }
    // This walk covers the small list alone. For the large list the test relies on the equal count
    // and on the indexes checked above.
    for (int i = 0; i < pSmall->GetImageCount(); ++i)
        EXPECT_FALSE(CImageList::GetIcon(pSmall->GetSafeHandle(), i).isNull()) << "index " << i;
    // The caption icons come out as handles the caller frees.
    HICON hIcon = pLarge->ExtractIcon(48);
    ASSERT_NE(hIcon, nullptr);
    EXPECT_TRUE(DestroyIcon(hIcon));
}

// The profile that the CUiProduct constructor writes has a [Languages] section and nothing else,
// so no Skin setting exists here.
TEST_F(UiLibraryTest, NoSkinByDefault) {
    EXPECT_FALSE(usiGetSkin());
    // Filled with 1, not 0, so that a call that fails but still writes black to the first output
    // would be noticed.
    COLORREF c[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(usiLoadCurrentSkinColors(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]));
    EXPECT_EQ(c[0], 1u) << "outputs untouched";
    QWidget w;
    EXPECT_FALSE(usiApplySkin(AfxGetHwnd(&w), 0));
}

TEST_F(UiLibraryTest, ASkinOfTheProfileIsActiveWithItsColours) {
    // The six colours stand in the comment at the head of the sheet, after "Colors:", and come
    // back in that order. The rule below the comment takes no part in this check.
    m_product.WriteSkin("Test", "/* Test skin\n * Colors: #102030 #405060 #708090 #a0b0c0 "
                                "#d0e0f0 #010203\n */\nQWidget { color: #102030; }\n");
    // WriteProfile replaces the whole file, so the language has to be given again along with the
    // skin.
    m_product.WriteProfile("[Languages]\nEngine=1033\n[UserInterface]\nSkin=Test\n");
    // The new setting is expected to count after a restart of the libraries, so the pair is called
    // after the profile is written, not before.
    FreeLibraries();
    InitLibraries();
    EXPECT_TRUE(usiGetSkin());
    COLORREF c[6] = {};
    ASSERT_TRUE(usiLoadCurrentSkinColors(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]));
    // The text has red first, as in #102030, while a COLORREF keeps red in the low byte: RGB(0x10,
    // 0x20, 0x30) is 0x00302010. Comparing through RGB keeps the byte order out of the test.
    EXPECT_EQ(c[0], RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(c[1], RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(c[2], RGB(0x70, 0x80, 0x90));
    EXPECT_EQ(c[3], RGB(0xa0, 0xb0, 0xc0));
    EXPECT_EQ(c[4], RGB(0xd0, 0xe0, 0xf0));
    EXPECT_EQ(c[5], RGB(0x01, 0x02, 0x03));
    // A caller may pass null for the colours it does not want and still get the others.
    EXPECT_TRUE(usiLoadCurrentSkinColors(nullptr, nullptr, nullptr, nullptr, nullptr, &c[5]));

    // Free and init again without the setting: the skin is gone.
    m_product.WriteProfile("[Languages]\nEngine=1033\n[UserInterface]\nSkin=\n");
    FreeLibraries();
    InitLibraries();
    EXPECT_FALSE(usiGetSkin());
}

TEST_F(UiLibraryTest, TheShippedSkinIsAValidSkin) {
    std::ifstream in(std::string(CFGP_SOURCE_DIR) + "/platform/ui/skins/Harbour.qss");
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened yields empty text. Stopping here tells a missing sheet apart
    // from a sheet the library refuses.
    ASSERT_FALSE(text.str().empty());
    m_product.WriteSkin("Harbour", text.str());
    m_product.WriteProfile("[UserInterface]\nSkin=Harbour\n");
    FreeLibraries();
    InitLibraries();
    EXPECT_TRUE(usiGetSkin());
}

TEST_F(UiLibraryTest, BadSkinsLeaveTheProductWithoutASkin) {
    // A sheet outside the Skins folder, a missing sheet, a sheet without its
    // six colours, and colours that are not #RRGGBB.
    m_product.WriteFile("evil.qss",
                        "/* Colors: #000000 #000000 #000000 #000000 #000000 #000000 */");
    m_product.WriteSkin("Five", "/* Colors: #000000 #000000 #000000 #000000 #000000 */");
    m_product.WriteSkin("Named", "/* Colors: red blue green black white gray */");
    m_product.WriteSkin("NoComment", "QWidget { color: red; }");
    // Seen from the Skins folder, "../evil" is the sheet just written to the program folder. It
    // has six well-formed colours, so its place is the one thing that can rule it out. "Five" is
    // one colour short, and "Named" has six words but no #RRGGBB. The libraries restart for each
    // name, so one result cannot carry over to the next.
    for (const char* name : {"../evil", "Missing", "Five", "Named", "NoComment", "/tmp/x"}) {
        m_product.WriteProfile(std::string("[UserInterface]\nSkin=") + name + "\n");
        FreeLibraries();
        InitLibraries();
        EXPECT_FALSE(usiGetSkin()) << name;
    }
}

TEST_F(UiLibraryTest, ErrorMessageShowsTheStringTheCodeItsMeaningAndTheExtraText) {
    struct Case {
        DWORD dwCode;
        const char* pszExtra;
        std::string expectedCodeLine;
    };
    // The three cases cover the two forms of the code line and the three kinds of extra text. Code
    // 5 fills "Error code %1: %2" with the system's words, while 42000 is expected to match the
    // bare "Error code %1". The extra text is empty, given, and null.
    const Case cases[] = {
        {5, "", std::string("Error code 5: ") + Win32ErrorText(5)},
        {42000, "C:/x is busy", "Error code 42000"},
        {2, nullptr, std::string("Error code 2: ") + Win32ErrorText(2)},
    };
    for (const Case& c : cases) {
        std::string shown;
        std::string title;
        // The driver is started first because usiErrorMessage does not return until its box is
        // answered.
        CDriverHandle driver = RunDriver([&](CAutomation& am) {
            auto text = am.WaitForMessageBox();
            ASSERT_TRUE(text.ok) << text.error;
            shown = text.value;
            title = am.GetTitle().value;
            ASSERT_TRUE(am.AnswerMessageBox(IDOK).ok);
        });
        EXPECT_EQ(usiErrorMessage(1, c.dwCode, kIdsTestError, c.pszExtra, nullptr, -1), IDOK);
        // The driver fills shown and title, so they may be read here only after the join.
        driver.Join();
        EXPECT_EQ(driver.Problems(), "");
        EXPECT_NE(shown.find("The sounds cannot be played."), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.expectedCodeLine), std::string::npos) << shown;
        // Null cannot be passed to find, and an empty string would be found in any text, so both
        // are left out.
        if (c.pszExtra != nullptr && *c.pszExtra != '\0') {
            EXPECT_NE(shown.find(c.pszExtra), std::string::npos) << shown;
        }
        EXPECT_EQ(title, "Error");
    }
}

TEST_F(UiLibraryTest, MessageShowsTheText) {
    std::string shown;
    CDriverHandle driver = RunDriver([&](CAutomation& am) {
        auto text = am.WaitForMessageBox();
        ASSERT_TRUE(text.ok) << text.error;
        shown = text.value;
        ASSERT_TRUE(am.AnswerMessageBox(IDOK).ok);
    });
    EXPECT_EQ(usiMessage(3, "The test alert was sent.", nullptr, -1), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    // Compared as a whole, unlike the error box above, so a code line or other addition to the
    // text would fail.
    EXPECT_EQ(shown, "The test alert was sent.");
}

TEST_F(UiLibraryTest, HelpOpensTheTopicAndReusesItsWindow) {
    // The count belongs to the process and not to the test, and other tests open help too, so what
    // follows is measured from this value.
    const int nBefore = ui::HelpWindowCreateCount();
    EXPECT_EQ(ui::HelpWindowTopic(), 0u);
    EXPECT_TRUE(usiHelp(0x10004, nullptr));
    EXPECT_TRUE(ui::HelpWindowVisible());
    EXPECT_EQ(ui::HelpWindowTopic(), 0x10004u);
    EXPECT_EQ(ui::HelpWindowTitle(), "Help - Sounds");
    EXPECT_NE(ui::HelpWindowText().find("switches sounds on"), std::string::npos);

    EXPECT_TRUE(usiHelp(0x10000, nullptr));
    EXPECT_EQ(ui::HelpWindowTopic(), 0x10000u);
    EXPECT_EQ(ui::HelpWindowTitle(), "Help - General");
    EXPECT_EQ(ui::HelpWindowCreateCount(), nBefore + 1) << "one window, re-used";

    // A topic the file lacks says so with string 30004.
    EXPECT_TRUE(usiHelp(0x12345, nullptr));
    // The requested topic is kept even though the file has no entry for it, and usiHelp still
    // reports success.
    EXPECT_EQ(ui::HelpWindowTopic(), 0x12345u);
    EXPECT_NE(ui::HelpWindowText().find("The help topic 0x12345 is not available."),
              std::string::npos)
        << ui::HelpWindowText();
    // What a script driver reads from its own thread.
    DWORD dwSeen = 0;
    std::string titleSeen;
    std::thread reader([&] {
        dwSeen = ui::HelpWindowTopic();
        titleSeen = ui::HelpWindowTitle();
    });
    // The join makes the two values written by the reader ready to be compared on this thread.
    reader.join();
    EXPECT_EQ(dwSeen, 0x12345u);
    // A topic that was not found has no name to add, so the title is the bare word without the " -
    // " part.
    EXPECT_EQ(titleSeen, "Help");

    // The user closes it with its close box: hidden, and shown again on the
    // next request.
    QWidget* pHelp = QApplication::activeWindow();
    // The object name decides. The active window taken above remains the choice only when no
    // top-level widget has that name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "tarvoHelpWindow")
            pHelp = w;
    ASSERT_NE(pHelp, nullptr);
    pHelp->close();
    EXPECT_FALSE(ui::HelpWindowVisible());
    EXPECT_TRUE(usiHelp(0x10004, nullptr));
    EXPECT_TRUE(ui::HelpWindowVisible());
    EXPECT_EQ(ui::HelpWindowCreateCount(), nBefore + 1);

    // Unlike the close box, this call also resets the topic to 0.
    ui::CloseHelpWindow();
    EXPECT_FALSE(ui::HelpWindowVisible());
    EXPECT_EQ(ui::HelpWindowTopic(), 0u);
}

TEST_F(UiLibraryTest, HelpIsTheCurrentLanguagesAndAMissingFileIsReported) {
    m_product.WriteProfile("[Languages]\nEngine=1031\n");
    FreeLibraries();
    InitLibraries();
    EXPECT_TRUE(usiHelp(0x10004, nullptr));
    EXPECT_EQ(ui::HelpWindowTitle(), "Help - Klänge");

    m_product.WriteFile("Lang/1031/Help/Help.chm", "");
    // The libraries stay up while the file goes, so the next request has to notice the loss
    // without a restart.
    std::filesystem::remove(m_product.Home() + "/Lang/1031/Help/Help.chm");
    EXPECT_FALSE(usiHelp(0x10004, nullptr));
    // The call reports failure, but the window still tells the user which file is at fault through
    // its own string.
    EXPECT_NE(ui::HelpWindowText().find("cannot be read"), std::string::npos);
}

TEST_F(UiLibraryTest, ShippedHelpFilesCoverEveryPageTopic) {
    const DWORD topics[] = {0x10000, 0x1000B, 0x10002, 0x10004, 0x10001, 0x1000C, 0x10007,
                            0x10008, 0x1000A, 0x10003, 0x10005, 0x10006, 0x10009, 0x20008};
    for (int nLanguage : {1033, 1031, 1036}) {
        std::ifstream in(std::string(CFGP_SOURCE_DIR) + "/lang/" + std::to_string(nLanguage) +
                         "/Help/Help.chm");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << nLanguage;
        // Each language's text goes into the English slot. The engine language stays 1033, so the
        // three files can be checked in turn without restarting the libraries.
        m_product.WriteHelp(1033, text.str());
        for (DWORD dwTopic : topics) {
            ASSERT_TRUE(usiHelp(dwTopic, nullptr));
            // These words come from the test module's English string for an unknown topic, so the
            // search works for the German and French files too.
            EXPECT_EQ(ui::HelpWindowText().find("not available"), std::string::npos)
                << nLanguage << " topic " << std::hex << dwTopic;
            EXPECT_NE(ui::HelpWindowTitle(), "Help") << nLanguage << " topic " << dwTopic;
        }
    }
}

} // namespace
