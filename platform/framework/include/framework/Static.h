// CStatic: labels, icons, frames and lines (window class "Static").
//
// A label shows its text with the "&" mnemonic underlined (SS_NOPREFIX shows
// "&" as it is); SS_ICON shows the icon of the template or of SetIcon;
// SS_NOTIFY makes a click send STN_CLICKED to the parent. A label too narrow
// for its text shortens it with "..." at the end (SS_ENDELLIPSIS,
// SS_WORDELLIPSIS) or in the middle (SS_PATHELLIPSIS, which keeps a path's
// start and last name) instead of wrapping it; such a label shows "&" as it
// is. The window text stays whole.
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
