// The icons of the scan-area browser's tree, from the desktop's icon theme
// where it has them, else the style's own.
#pragma once

class CImageList;

enum EScanAreaIcon : int {
    kIconFolder = 0,
    kIconFile = 1,
    kIconFileSystem = 2,
    kIconHome = 3,
    kIconMedia = 4,
    kIconCount = 5
};

// Fills an empty image list with kIconCount 16x16 icons at these indexes.
bool BuildScanAreaIcons(CImageList& list);
