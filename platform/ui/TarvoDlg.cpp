#include <ui/TarvoDlg.h>

#include "ControlHelp.h"
#include "UiLibrary.h"
#include "UiSkin.h"

#include <framework/QtBridge.h>
#include <ui/kivUInt.h>

IMPLEMENT_DYNAMIC(CTarvoDlg, CDialog)

BEGIN_MESSAGE_MAP(CTarvoDlg, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CTarvoDlg::CTarvoDlg(UINT nIDTemplate, CWnd* pParentWnd, const DWORD* pHelpIDs)
    : CDialog(nIDTemplate, pParentWnd), m_pHelpIDs(pHelpIDs), m_bSkinned(FALSE),
      m_pControlHelp(nullptr) {}

CTarvoDlg::~CTarvoDlg() = default;

INT_PTR CTarvoDlg::DoModal() {
    // A dialog of another library sets m_pModuleState to its own context, so
    // that its template and resources are looked up there.
    CModuleContextGuard guard(m_pModuleState != nullptr ? m_pModuleState : AfxGetModuleState());
    return CDialog::DoModal();
}

BOOL CTarvoDlg::OnInitDialog() {
    const BOOL bResult = CDialog::OnInitDialog();
    m_bSkinned = usiGetSkin() && usiApplySkin(m_hWnd, 0) ? TRUE : FALSE;
    // The object is a child of the dialog's widget and goes with it.
    m_pControlHelp =
        m_pHelpIDs != nullptr ? new CControlHelp(m_hWnd, m_pHelpIDs, nullptr) : nullptr;
    return bResult;
}

void CTarvoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

void CTarvoDlg::OnOK() {
    EndDialog(IDOK);
}

void CTarvoDlg::OnCancel() {
    EndDialog(IDCANCEL);
}

void CTarvoDlg::OnDestroy() {
    m_pControlHelp = nullptr;
    m_bSkinned = FALSE;
    CDialog::OnDestroy();
}

void CTarvoDlg::UnSkin(int nID) {
    if (CWnd* pControl = GetDlgItem(nID))
        CUiLibrary::Get().GetSkin().UnSkin(AfxGetWidget(pControl->GetSafeHwnd()));
}

void CTarvoDlg::MoveResizeDlgItem(int nID, int dx, int dy, int dw, int dh, BOOL bRepaint) {
    CWnd* pControl = GetDlgItem(nID);
    if (pControl == nullptr)
        return;
    RECT rc{};
    pControl->GetWindowRect(&rc);
    // The control's parent may be a page inside this dialog; its own parent's
    // client coordinates are what MoveWindow takes.
    CWnd* pParent = pControl->GetParent();
    (pParent != nullptr ? pParent : this)->ScreenToClient(&rc);
    const int nWidth = rc.right - rc.left + dw;
    const int nHeight = rc.bottom - rc.top + dh;
    pControl->MoveWindow(rc.left + dx, rc.top + dy, nWidth > 0 ? nWidth : 0,
                         nHeight > 0 ? nHeight : 0, bRepaint);
}
