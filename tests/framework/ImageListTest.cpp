/*
 * Checks how image lists store icons, who owns them and how long their handles live. The tests
 * fill a list with icons of one colour each and read back one pixel, so the colour tells which
 * image sits at which index. Every change to one list, such as replacing, removing or freeing, is
 * followed by a look at what another list, handle or index still holds. Valid handles lead back to
 * their list; dead ones give null or an empty icon.
 */
#include "ControlsTestSupport.h"

#include <framework/QtBridge.h>

#include <QtGui/QIcon>
#include <QtGui/QPixmap>

namespace {

QIcon Solid(Qt::GlobalColor color) {
    QPixmap pm(16, 16);
    pm.fill(color);
    return QIcon(pm);
}

// Reads the middle of the 16 by 16 image. A null icon gives an invalid QColor, which equals none
// of the colours used here, so an empty slot cannot pass for a filled one.
QColor ColorOf(const QIcon& icon) {
    if (icon.isNull()) {
        return {};
    }
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

class ImageListTest : public ControlsTest {};

TEST_F(ImageListTest, AddsIconsAtIncreasingIndexesAndHandsOutCopies) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4));
    EXPECT_EQ(list.GetImageCount(), 0);
    HICON red = AfxCreateIcon(Solid(Qt::red));
    EXPECT_EQ(list.Add(red), 0);
    DestroyIcon(red); // the list keeps its own copy
    EXPECT_EQ(list.Add(Solid(Qt::green)), 1);
    EXPECT_EQ(list.GetImageCount(), 2);

    // The extracted icon is the caller's own copy and has to be destroyed by the caller.
    HICON extracted = list.ExtractIcon(0);
    ASSERT_NE(extracted, nullptr);
    EXPECT_EQ(ColorOf(AfxGetQIcon(extracted)), QColor(Qt::red));
    EXPECT_TRUE(DestroyIcon(extracted));
    // With two images the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(list.ExtractIcon(2), nullptr);
    EXPECT_EQ(list.ExtractIcon(-1), nullptr);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
}

TEST_F(ImageListTest, CopyKeepsEveryIndexAndIsIndependent) {
    CImageList source;
    ASSERT_TRUE(source.Create(16, 16, ILC_COLOR32, 0, 1));
    // Makes four empty slots at once, so Replace can fill them in any order and leave number 2
    // empty.
    ASSERT_TRUE(source.SetImageCount(4));
    // Icons put at fixed indexes, with a gap at 2, as the UI library fills it.
    source.Replace(0, Solid(Qt::red));
    source.Replace(1, Solid(Qt::green));
    source.Replace(3, Solid(Qt::blue));

    CImageList copy;
    ASSERT_TRUE(copy.Create(&source));
    EXPECT_NE(copy.GetSafeHandle(), source.GetSafeHandle());
    ASSERT_EQ(copy.GetImageCount(), 4);
    EXPECT_EQ(ColorOf(CImageList::GetIcon(copy, 0)), QColor(Qt::red));
    EXPECT_EQ(ColorOf(CImageList::GetIcon(copy, 1)), QColor(Qt::green));
    EXPECT_TRUE(CImageList::GetIcon(copy, 2).isNull());
    EXPECT_EQ(ColorOf(CImageList::GetIcon(copy, 3)), QColor(Qt::blue));

    // The source is changed and then freed; the copy must still show red at 0.
    source.Replace(0, Solid(Qt::yellow));
    source.DeleteImageList();
    EXPECT_EQ(ColorOf(CImageList::GetIcon(copy, 0)), QColor(Qt::red));
    EXPECT_EQ(copy.GetImageCount(), 4);
}

TEST_F(ImageListTest, RefusesBadUseWithoutHarm) {
    CImageList list;
    // A refused size leaves the object without a list, so the valid Create below can still
    // succeed.
    EXPECT_FALSE(list.Create(0, 16, 0, 0, 0));
    EXPECT_EQ(list.Add(Solid(Qt::red)), -1); // no list yet
    ASSERT_TRUE(list.Create(16, 16, 0, 0, 0));
    EXPECT_FALSE(list.Create(16, 16, 0, 0, 0)); // already holds one
    // The cast picks the HICON overload, which a bare nullptr would not name clearly.
    EXPECT_EQ(list.Add(static_cast<HICON>(nullptr)), -1);
    EXPECT_EQ(list.Add(QIcon()), -1);
    EXPECT_EQ(list.Replace(5, Solid(Qt::red)), -1);
    EXPECT_FALSE(list.Remove(0));
    CImageList empty;
    CImageList copy;
    EXPECT_FALSE(copy.Create(&empty));
    EXPECT_FALSE(copy.Create(static_cast<CImageList*>(nullptr)));
}

TEST_F(ImageListTest, HandleDiesWithItsListAndIsNeverReused) {
    // Kept outside the block so that the handle can be tried after its list is gone.
    HIMAGELIST old = nullptr;
    {
        CImageList list;
        ASSERT_TRUE(list.Create(16, 16, 0, 0, 0));
        list.Add(Solid(Qt::red));
        old = list.GetSafeHandle();
        EXPECT_EQ(CImageList::FromHandle(old), &list);
        EXPECT_TRUE(CImageList::IsValidHandle(old));
    }
    EXPECT_FALSE(CImageList::IsValidHandle(old));
    EXPECT_EQ(CImageList::FromHandle(old), nullptr);
    EXPECT_TRUE(CImageList::GetIcon(old, 0).isNull());
    CImageList next;
    ASSERT_TRUE(next.Create(16, 16, 0, 0, 0));
    EXPECT_NE(next.GetSafeHandle(), old);
}

TEST_F(ImageListTest, AttachAndDetachMoveOwnership) {
    CImageList a;
    ASSERT_TRUE(a.Create(16, 16, 0, 0, 0));
    a.Add(Solid(Qt::red));
    HIMAGELIST h = a.Detach();
    EXPECT_EQ(a.GetSafeHandle(), nullptr);
    // A detached handle belongs to no CImageList until Attach gives it a new owner, so there is no
    // object to find.
    EXPECT_EQ(CImageList::FromHandle(h), nullptr);
    {
        CImageList b;
        ASSERT_TRUE(b.Attach(h));
        EXPECT_EQ(b.GetImageCount(), 1);
        CImageList c;
        // Two owners would both free the same list, so the second Attach is refused.
        EXPECT_FALSE(c.Attach(h)); // owned by b
    }
    EXPECT_FALSE(CImageList::IsValidHandle(h)); // b freed it
}

TEST_F(ImageListTest, RemoveMovesLaterImagesDown) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, 0, 0, 0));
    list.Add(Solid(Qt::red));
    list.Add(Solid(Qt::green));
    list.Add(Solid(Qt::blue));
    // Red, green, blue without index 1 leaves red at 0 and blue moved from 2 to 1.
    EXPECT_TRUE(list.Remove(1));
    ASSERT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(ColorOf(CImageList::GetIcon(list, 1)), QColor(Qt::blue));
    // An index of -1 means all images, not an index out of range.
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
}

} // namespace
