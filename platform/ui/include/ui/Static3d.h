// CStatic3d: the caption bar above the page area of the configuration dialog.
//
// Binds to a static control of the template (DDX_Control) and draws it as a
// raised bar with a gradient (the skin's caption colours, else the desktop's
// highlight colour), the caption icon at the left and the window text in bold
// beside it. The text is the window text (SetWindowText).
//
// SetCaptionIcon takes ownership of the icon: the previous one is destroyed
// when a new one is set, and the last one with the window or the object, so
// the caller hands over a fresh handle each time (ExtractIcon) and never
// frees it.
//
// Differences on purpose: the bar is painted with Qt over the static's widget
// instead of by a window class of its own; it takes the control over on the
// first message that reaches the object or on SetCaptionIcon, since the
// framework binds objects to controls without telling them.
#pragma once

#include <framework/Static.h>

#include <memory>

class CStatic3d : public CStatic {
    DECLARE_DYNAMIC(CStatic3d)
public:
    CStatic3d();
    ~CStatic3d() override;

    // Shows hIcon at the left of the bar (null: none) and takes it over.
    void SetCaptionIcon(HICON hIcon);
    HICON GetCaptionIcon() const { return m_hIcon; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The painter of the bound control while that control exists.
    struct CPainterRef;

    // Takes over the drawing of the bound control (once).
    void Install();
    HICON m_hIcon;
    std::unique_ptr<CPainterRef> m_pPainter;
};
