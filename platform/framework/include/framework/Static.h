// CStatic: labels, icons, frames and lines (window class "Static").
//
// A label shows its text with the "&" mnemonic underlined (SS_NOPREFIX shows
// "&" as it is); SS_ICON shows the icon of the template or of SetIcon;
// SS_NOTIFY makes a click send STN_CLICKED to the parent.
#pragma once

#include <framework/Wnd.h>

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    // Shows the icon (the static does not own it); returns the previous one.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};
