// CTarvoDlg: the UI library's skinned dialog.
//
// A modal (or modeless) dialog from a template of the language module that
// takes the active skin (usiApplySkin) while it initialises. UnSkin exempts a
// control, which keeps its plain look; MoveResizeDlgItem moves and grows a
// control by pixel deltas, as dialogs that follow their own size do. The
// module context in m_pModuleState (CWnd's, the context current when the
// object was made) is made current while DoModal runs, so that a derived
// dialog of another library that sets it to its own context after
// construction finds its templates, strings and icons there.
//
// pHelpIDs: null or a zero-terminated array of (control ID, help ID) pairs;
// F1 (or the context help) on such a control opens usiHelp with its help ID.
//
// Differences on purpose: the skin is a Qt style sheet; "plain look" for an
// unskinned control is the desktop's palette set on that control.
#pragma once

#include <framework/Dialog.h>

class CControlHelp;

class CTarvoDlg : public CDialog {
    DECLARE_DYNAMIC(CTarvoDlg)
public:
    CTarvoDlg(UINT nIDTemplate, CWnd* pParentWnd, const DWORD* pHelpIDs = nullptr);
    ~CTarvoDlg() override;

    // 1 for OK, 2 for Cancel, -1 when the dialog cannot be made. Runs in the
    // context of m_pModuleState.
    INT_PTR DoModal() override;

    // True when the skin was applied to this dialog.
    BOOL IsSkinned() const { return m_bSkinned; }
    // The control keeps its plain look under the skin.
    void UnSkin(int nID);
    // Moves the control by (dx, dy) and grows it by (dw, dh) pixels, in the
    // dialog's client coordinates; repaints when bRepaint.
    void MoveResizeDlgItem(int nID, int dx, int dy, int dw, int dh, BOOL bRepaint);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Close the dialog with 1 and 2.
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

    const DWORD* m_pHelpIDs;
    BOOL m_bSkinned;

private:
    CControlHelp* m_pControlHelp;
};
