// CDialog: dialogs made from templates of the resource module.
//
// A template (res::DialogTemplate, in dialog units) becomes a window whose
// controls are created in template order, each found by its control ID.
// Dialog units are turned into pixels through the template's font as on the
// target system (x * baseX / 4, y * baseY / 8, with the font's average
// character width and height as base units), so the dialog grows with the font
// and with the screen's scaling.
//
// DoModal makes a top-level window, disables the owner, runs a nested event
// loop until EndDialog and returns its result (-1 with the last error set when
// the template is missing or a control class is unknown). Create makes a
// modeless dialog; a template with WS_CHILD or DS_CONTROL becomes a child
// window of the parent (the pages of a property-sheet-like dialog).
//
// Keys as on the target system: Escape sends IDCANCEL (unless a Cancel button
// exists and is disabled), Enter sends the command of the focused push button,
// else of the default push button (BS_DEFPUSHBUTTON), else IDOK; the close box
// sends WM_CLOSE, whose default sends IDCANCEL. IDOK and IDCANCEL commands call
// the virtual OnOK and OnCancel, which end the dialog with 1 and 2.
//
// Radio buttons form groups by WS_GROUP in template order (not by parent
// widget); an auto radio button unchecks the others of its group when the user
// clicks it, and arrow keys move within the group. Tab follows template order
// over WS_TABSTOP controls; "&" mnemonics work, a label's moving the focus to
// the next control; each control carries an accessible name (its text, or the
// text of the label just before it).
#pragma once

#include <framework/Wnd.h>

#include <string>

namespace res {
struct DialogTemplate;
}

// The data exchange of one UpdateData call.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    // TRUE: controls to members; FALSE: members to controls.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // Set by a DDX_ function that could not do its work.
    BOOL m_bFailed = FALSE;
    // The control that failed, for the focus.
    HWND PrepareCtrl(int nIDC);
    void Fail() { m_bFailed = TRUE; }
};

// Attaches rControl to the dialog's control nIDC the first time (only when
// rControl has no window yet); the control's messages then reach rControl's
// map. Fails the exchange when there is no such control.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Index of the checked button in the group that starts at nIDC, or -1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modal: 1 (IDOK), 2 (IDCANCEL) or whatever EndDialog was given; -1 when
    // the dialog could not be created (last error set).
    virtual INT_PTR DoModal();
    // Modeless; a WS_CHILD / DS_CONTROL template becomes a child of pParentWnd.
    // FALSE (last error set) when the template is missing or a control cannot
    // be made.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Ends a modal dialog with nResult (the loop ends, the window is destroyed
    // by DoModal); hides a modeless one.
    void EndDialog(int nResult);

    // Called while the window is being created, after the controls exist.
    // The default runs UpdateData(FALSE). Return TRUE to have the framework
    // focus the first tab stop, FALSE when the dialog set the focus itself.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Runs DoDataExchange; FALSE when a DDX_ function failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void OnOK();
    virtual void OnCancel();

    // Dialog units to pixels through this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;
    // The default push button's ID (DM_GETDEFID), or IDOK when none is marked.
    DWORD GetDefID() const;
    void SetDefID(UINT nID);
    // Moves the focus to the control and, for an edit, selects its text.
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    // The template the window was built from (valid while the window lives).
    const res::DialogTemplate* m_pTemplate = nullptr;
    // True while DoModal's loop runs.
    BOOL m_bModal = FALSE;
    int m_nModalResult = -1;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnClose();
    afx_msg void OnOKCommand();
    afx_msg void OnCancelCommand();

    DECLARE_MESSAGE_MAP()

private:
    friend class CDialogBuilder;
    BOOL CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, BOOL bModal);
    void* m_pLoop = nullptr; // the nested QEventLoop while DoModal runs
    UINT m_nDefID = 0;
    BOOL m_bEnded = FALSE;
};
