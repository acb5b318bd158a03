// CCfgList: the list control of the pages that show lists (the two lists of
// the Confirmations page, the Language and the Exclusions page).
//
// It is the UI library's CSkinListCtrl plus ApplySkinColors, which gives the
// list the colours of the active skin, and the clean-up that belongs to it:
// when the list window is destroyed, a list that took over the skin's drawing
// gives it back, so that FreeListCtrl runs exactly once for each successful
// InitListCtrl. Everything else (columns, items, check states, item data) is
// done by the pages through the list's ordinary operations.
#pragma once

#include <ui/SkinListCtrl.h>

class CCfgList : public CSkinListCtrl {
    DECLARE_DYNAMIC(CCfgList)
public:
    CCfgList();
    ~CCfgList() override;

    // Takes over the active skin's colours; always 1. Without an active skin
    // the list keeps its colours. Called after the list's columns exist.
    int ApplySkinColors();

    // The first two colours the skin reported (list text and background).
    COLORREF m_clrSkin1;
    COLORREF m_clrSkin2;
    // True from a successful InitListCtrl until the window is destroyed.
    bool m_bSkinColors;

protected:
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
