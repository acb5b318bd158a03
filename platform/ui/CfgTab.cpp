/*
 * Base dialog for a settings tab, with neutral defaults: InitControls and Update return 0,
 * Validate accepts and OnSkinApplied does nothing. Control help exists from OnInitDialog to
 * OnDestroy, and only for a tab constructed with a help ID table.
 */
#include <ui/CfgTab.h>

#include "ControlHelp.h"
#include "UiLibrary.h"
#include "UiSkin.h"

#include <framework/QtBridge.h>

IMPLEMENT_DYNAMIC(CCfgTab, CDialog)

BEGIN_MESSAGE_MAP(CCfgTab, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCfgTab::CCfgTab(UINT nIDTemplate, CWnd* pParentWnd, const DWORD* pHelpIDs)
    : CDialog(nIDTemplate, pParentWnd), m_nImage(0), m_nHelpID(0), m_pHelpIDs(pHelpIDs),
      m_pControlHelp(nullptr) {}

CCfgTab::~CCfgTab() = default;

DWORD CCfgTab::InitControls() {
    return 0;
}

bool CCfgTab::Validate() {
    return true;
}

DWORD CCfgTab::Update() {
    return 0;
}

void CCfgTab::OnSkinApplied() {}

BOOL CCfgTab::OnInitDialog() {
    const BOOL bResult = CDialog::OnInitDialog();
    static_assert(sizeof(UINT) == sizeof(DWORD));
    // CControlHelp gets the address of m_nHelpID, not its value. The assertion above backs the
    // cast, as UINT and DWORD must have one size.
    m_pControlHelp =
        m_pHelpIDs != nullptr
            ? new CControlHelp(m_hWnd, m_pHelpIDs, reinterpret_cast<const DWORD*>(&m_nHelpID))
            : nullptr;
    return bResult;
}

void CCfgTab::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

void CCfgTab::OnDestroy() {
    m_pControlHelp = nullptr;
    CDialog::OnDestroy();
}

// Does nothing when the dialog has no control with this ID.
void CCfgTab::UnSkin(int nID) {
    if (CWnd* pControl = GetDlgItem(nID))
        CUiLibrary::Get().GetSkin().UnSkin(AfxGetWidget(pControl->GetSafeHwnd()));
}

void CCfgTab::CheckDlgItem(int nID, UINT nState) {
    CheckDlgButton(nID, nState);
}
