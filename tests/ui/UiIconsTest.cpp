// The icons of the image lists: taken by name from the icon theme the install
// script brings (Adwaita), drawn with the first letter of their name where
// the theme lacks them, and made only when first painted, once per index and
// size.
#include "UiTestSupport.h"

#include <UiIconEngine.h>
#include <UiImageFactory.h>
#include <framework/ImageList.h>
#include <framework/QtBridge.h>
#include <ui/kivUInt.h>

#include <QtGui/QIcon>

#include <filesystem>

namespace {

class UiIconsTest : public UiTest {
protected:
    static QIcon Icon(int nList, int nIndex) {
        return CImageList::GetIcon(usiGetImageList(nList)->GetSafeHandle(), nIndex);
    }
};

TEST_F(UiIconsTest, NothingIsMadeBeforeItIsPaintedAndEachSizeOnce) {
    FreeLibraries();
    const int before = CUiIconEngine::MadeCount();
    InitLibraries();
    EXPECT_EQ(CUiIconEngine::MadeCount(), before) << "the lists were drawn at start";

    EXPECT_FALSE(Icon(0, 47).pixmap(16, 16).isNull());
    EXPECT_FALSE(Icon(0, 47).pixmap(16, 16).isNull());
    EXPECT_EQ(CUiIconEngine::MadeCount(), before + 1);
    // The caption list shares the index's icon; a copy of a list shares it too.
    EXPECT_FALSE(Icon(1, 47).pixmap(32, 32).isNull());
    EXPECT_EQ(CUiIconEngine::MadeCount(), before + 2);
    CImageList copy;
    ASSERT_TRUE(copy.Create(usiGetImageList(0)));
    EXPECT_EQ(CImageList::GetIcon(copy.GetSafeHandle(), 47).pixmap(32, 32).size(), QSize(32, 32));
    HICON hCaption = usiGetImageList(1)->ExtractIcon(47);
    EXPECT_FALSE(AfxGetQIcon(hCaption).pixmap(16, 16).isNull());
    DestroyIcon(hCaption);
    EXPECT_EQ(CUiIconEngine::MadeCount(), before + 2);
}

// Adwaita is installed by scripts/install-deps.sh; the product relies on it
// where the desktop's theme (none, on the offscreen platform) has no icon.
TEST_F(UiIconsTest, UsedIndexesComeFromTheThemeByTheirNames) {
    const struct {
        int nIndex;
        const char* name;
    } icons[] = {{0, "folder"},
                 {8, "package-x-generic"},
                 {12, "dialog-warning"},
                 {18, "list-remove"},
                 {20, "x-office-document"},
                 {44, "preferences-desktop-theme"},
                 {45, "dialog-question"},
                 {46, "preferences-desktop-locale"},
                 {47, "audio-volume-high"},
                 {48, "system-software-update"},
                 {53, "emblem-default"},
                 {54, "preferences-system"},
                 {55, "text-x-generic"},
                 {58, "network-wired"},
                 {59, "preferences-desktop"},
                 {63, "mail-send"},
                 {93, "system-users"}};
    for (const auto& icon : icons) {
        EXPECT_EQ(Icon(0, icon.nIndex).name().toStdString(), icon.name) << "index " << icon.nIndex;
        EXPECT_EQ(Icon(1, icon.nIndex).pixmap(32, 32).size(), QSize(32, 32));
    }
    EXPECT_EQ(Icon(0, 1).name().toStdString(), "") << "an index without a meaning is drawn";
    EXPECT_FALSE(Icon(0, 1).pixmap(16, 16).isNull());
}

TEST_F(UiIconsTest, WithoutAThemeTheyAreDrawnWithTheirNamesLetter) {
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({QString::fromStdString(CUiProduct::TempDir())});
    for (int nIndex : {8, 47, 55, 63}) {
        const QIcon icon = Icon(0, nIndex);
        EXPECT_EQ(icon.name().toStdString(), "") << "index " << nIndex;
        EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16)) << "index " << nIndex;
    }
    QIcon::setThemeSearchPaths(paths);
    // The test module has no names of its own: the English ones count.
    EXPECT_EQ(CUiImageFactory::FallbackLetter(8), QChar('C'));
    EXPECT_EQ(CUiImageFactory::FallbackLetter(47), QChar('S'));
    EXPECT_EQ(CUiImageFactory::FallbackLetter(55), QChar('L'));
    EXPECT_EQ(CUiImageFactory::FallbackLetter(53), QChar()) << "the language mark is a check mark";
}

} // namespace
