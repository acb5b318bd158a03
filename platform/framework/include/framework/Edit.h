// CEdit: edit controls (window class "Edit").
//
// ES_PASSWORD masks the text, ES_READONLY makes it read-only, ES_NUMBER lets
// the user type digits only (programmatic texts are taken as given, as on the
// target system), ES_MULTILINE makes a multi-line edit. Text changes, by the
// user or by SetWindowText, send EN_CHANGE to the parent.
#pragma once

#include <framework/Wnd.h>

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;

    // Longest text the user can enter; 0 lifts the limit.
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax) { LimitText(static_cast<int>(nMax)); }
    UINT GetLimitText() const;
    // Selects characters nStartChar to nEndChar (-1: to the end; nStartChar
    // -1 removes the selection).
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    void SetReadOnly(BOOL bReadOnly = TRUE);
    void SetPasswordChar(char ch);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
};
