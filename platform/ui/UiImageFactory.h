// CUiImageFactory: the icons of the UI library's image lists, by index.
//
// Each index the product uses has a meaning (54 General, 48 Update, 53 the
// language mark, ...), a freedesktop icon name and a name in the language
// module. The icon is made when a control first paints it (CUiIconEngine):
// from the icon theme where the theme has that name, else drawn here, with
// the first letter of the index's name in the current language where the
// glyph is a letter. Indexes without a meaning get a neutral icon.
#pragma once

#include <QtCore/QChar>
#include <QtGui/QIcon>

class CUiImageFactory {
public:
    // The icon of an index; nothing is looked up or drawn yet.
    static QIcon Icon(int nIndex);
    // The letter the drawn icon of an index shows (the first of its name in
    // the loaded language), or a null character for a glyph without one.
    static QChar FallbackLetter(int nIndex);
    // True when the index has a meaning in the product.
    static bool IsUsedIndex(int nIndex);
};
