// CSkinListCtrl: a list view that can take the skin's colours.
//
// InitListCtrl takes over the list's colours (remembering its own), SetColors
// gives it the skin's text, background, selected-text and selected-background
// colours, and FreeListCtrl gives the list its own colours back. Every
// successful InitListCtrl is paired with one FreeListCtrl.
//
// Differences on purpose: the list is not owner-drawn; the colours are the
// list's text and background colours and its palette's selection colours.
#pragma once

#include <framework/ListCtrl.h>

class CSkinListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CSkinListCtrl)
public:
    CSkinListCtrl();
    ~CSkinListCtrl() override;

    // Non-zero on success; 0 when the object has no list window or the
    // drawing is already taken over.
    BOOL InitListCtrl();
    // Gives the list its own colours back; FALSE when InitListCtrl did not
    // run (or FreeListCtrl already did).
    BOOL FreeListCtrl();
    // Text, background, selected text, selected background. FALSE before
    // InitListCtrl.
    BOOL SetColors(COLORREF clrText, COLORREF clrBack, COLORREF clrSelText, COLORREF clrSelBack);

    BOOL IsListCtrlInitialised() const { return m_bInitialised; }

private:
    BOOL m_bInitialised;
    COLORREF m_clrOwnText;
    COLORREF m_clrOwnBack;
    COLORREF m_clrOwnTextBack;
};
