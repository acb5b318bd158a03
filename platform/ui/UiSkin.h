// CUiSkin: the active skin of the product, if any.
//
// The profile's UserInterface / Skin names a style sheet
// "<program folder>/Skins/<name>.qss" (empty or absent: no skin). The sheet's
// first comment carries its six colours on a line "Colors:" followed by six
// #RRGGBB values: list text, list background, selected text, selected
// background, caption gradient start, caption gradient end. It may carry a
// palette too, on lines "Palette: Role #RRGGBB, ..." (every colour group)
// and "Palette disabled: Role #RRGGBB, ..." (QPalette's role names). A name
// that is not a plain file name, a missing file, a sheet without six colours
// or with a palette line it cannot read leaves the product without a skin
// (with a warning on the diagnostics stream).
//
// A skin is applied as its palette, and as its sheet when the sheet has
// rules. A palette costs nothing per widget and keeps the desktop style's
// drawing, so every control keeps showing what it means (ticks, focus
// frames, disabled states); a style sheet is matched against every widget
// under the window it is set on. Either is set once on a window and reaches
// the windows inside it from there.
#pragma once

#include <win32/WinTypes.h>

#include <QtCore/QString>
#include <QtGui/QPalette>

#include <string>

class QWidget;

class CUiSkin {
public:
    // Reads the profile and the sheet; true when a skin is active afterwards.
    bool Load();
    // Loads the sheet at a path (the colours as above).
    bool LoadFile(const std::string& path);
    void Clear();

    bool IsActive() const { return m_bActive; }
    const QString& StyleSheet() const { return m_sheet; }
    COLORREF Color(int n) const { return m_colors[n]; }
    // Whether the skin has a palette, and whether its sheet has rules.
    bool HasPalette() const { return m_bPalette; }
    bool HasRules() const { return m_bRules; }

    // Applies the skin to a window's widget; false when no skin is active. A
    // window inside one that has the skin already takes it from there.
    bool Apply(QWidget* pWidget) const;
    // Gives a control of a skinned window the desktop's plain look again.
    void UnSkin(QWidget* pWidget) const;

    // A skin name is a plain file name: letters, digits, " ", "_", "-", "."
    // and not starting with ".".
    static bool IsValidName(const std::string& name);
    // Parses the "Colors:" line of a sheet into six colours.
    static bool ParseColors(const QString& sheet, COLORREF colors[6]);
    // Parses the "Palette" lines of a sheet's first comment into palette
    // (starting from the application's); bPalette tells whether there were
    // any. False, with the reason in problem, for a line it cannot read.
    static bool ParsePalette(const QString& sheet, QPalette& palette, bool& bPalette,
                             std::string& problem);

private:
    bool m_bActive = false;
    QString m_sheet;
    COLORREF m_colors[6] = {};
    QPalette m_palette;
    bool m_bPalette = false;
    bool m_bRules = false;
};
