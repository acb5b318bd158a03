/*
 * Fills the tree's image list with themed icons, each backed by a standard icon of the current
 * style.
 */
#include "ScanAreaIcons.h"

#include <framework/ImageList.h>
#include <framework/Messages.h>

#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

bool BuildScanAreaIcons(CImageList& list) {
    if (!list.Create(16, 16, ILC_COLOR32 | ILC_MASK, kIconCount, 0))
        return false;
    QStyle* style = QApplication::style();
    // The rows follow the order of EScanAreaIcon, because an icon's position in the list is the
    // index the tree uses.
    const struct {
        const char* theme;
        QStyle::StandardPixmap fallback;
    } icons[kIconCount] = {
        {"folder", QStyle::SP_DirIcon},
        {"text-x-generic", QStyle::SP_FileIcon},
        {"drive-harddisk", QStyle::SP_DriveHDIcon},
        {"user-home", QStyle::SP_DirHomeIcon},
        {"drive-removable-media", QStyle::SP_DriveFDIcon},
    };
    for (const auto& icon : icons)
        list.Add(QIcon::fromTheme(QLatin1String(icon.theme), style->standardIcon(icon.fallback)));
    // A failed addition would shift the later icons, so a short list counts as failure.
    return list.GetImageCount() == kIconCount;
}
