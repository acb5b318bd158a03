// CUiSkin: the active skin of the product, if any.
//
// The profile's UserInterface / Skin names a style sheet
// "<program folder>/Skins/<name>.qss" (empty or absent: no skin). The sheet's
// first comment carries its six colours on a line "Colors:" followed by six
// #RRGGBB values: list text, list background, selected text, selected
// background, caption gradient start, caption gradient end. A name that is
// not a plain file name, a missing file or a sheet without six colours leaves
// the product without a skin (with a warning on the diagnostics stream).
#pragma once

#include <win32/WinTypes.h>

#include <QtCore/QString>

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

    // Applies the sheet to a window's widget; false when no skin is active.
    bool Apply(QWidget* pWidget) const;
    // Gives a control of a skinned window the desktop's plain look again.
    static void UnSkin(QWidget* pWidget);

    // A skin name is a plain file name: letters, digits, " ", "_", "-", "."
    // and not starting with ".".
    static bool IsValidName(const std::string& name);
    // Parses the "Colors:" line of a sheet into six colours.
    static bool ParseColors(const QString& sheet, COLORREF colors[6]);

private:
    bool m_bActive = false;
    QString m_sheet;
    COLORREF m_colors[6] = {};
};
