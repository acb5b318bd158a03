// CUiImageFactory: the icons of the UI library's image lists, by index.
//
// Each index the product uses has a meaning (54 General, 48 Update, 53 the
// language mark, ...). Its icon comes from the desktop's icon theme (the
// freedesktop name of that meaning) where the theme has one, else from a
// glyph drawn here on a coloured rounded square, so that nothing is blank on
// a system without a theme. Indexes without a meaning get a neutral icon.
#pragma once

#include <QtGui/QIcon>

class CUiImageFactory {
public:
    static QIcon Icon(int nIndex);
    // The icon drawn here, without the theme.
    static QIcon FallbackIcon(int nIndex);
    // True when the index has a meaning in the product.
    static bool IsUsedIndex(int nIndex);
};
