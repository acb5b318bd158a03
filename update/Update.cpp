/*
 * Maps two radio groups of three to pairs of bits in the first flag word of the settings record.
 * OnInitDialog turns bits into buttons and Update turns buttons into bits, both by walking
 * kGroups, so the two directions stay in step through that table. The flag word also holds bits of
 * other pages, which Update must leave alone.
 */
#include "Update.h"

#include "UpdateDetails.h"

#include <CfgData.h>
#include <SettingKeys.h>
#include <cfgp/CfgResource.h>
#include <framework/Exceptions.h>
#include <kivCfgP.h>

namespace {

// One radio group of three over the two bits of a choice: the first button
// for neither bit, the second for the "ask" bit alone, the third otherwise.
struct CUpdateGroup {
    int nFirst, nSecond, nThird;
    DWORD dwAsk, dwManual;
};

const CUpdateGroup kGroups[] = {
    {IDC_UPDATE_VPS_AUTOMATIC, IDC_UPDATE_VPS_ASK, IDC_UPDATE_VPS_MANUAL, CFP_F1_VPS_UPDATE_ASK,
     CFP_F1_VPS_UPDATE_MANUAL},
    {IDC_UPDATE_PROGRAM_AUTOMATIC, IDC_UPDATE_PROGRAM_ASK, IDC_UPDATE_PROGRAM_MANUAL,
     CFP_F1_PROGRAM_UPDATE_ASK, CFP_F1_PROGRAM_UPDATE_MANUAL},
};

} // namespace

CUpdate::CUpdate(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcUpdate, pParentWnd) {}

CUpdate::~CUpdate() = default;

void CUpdate::DoDataExchange(CDataExchange* pDX) {
    CCfgPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UPDATE_LINK1, m_linkCaller1);
    DDX_Control(pDX, IDC_UPDATE_LINK2, m_linkCaller2);
}

BOOL CUpdate::OnInitDialog() {
    CCfgTab::OnInitDialog();
    const DWORD dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    for (const CUpdateGroup& g : kGroups) {
        const DWORD dwBits = dwFlags1 & (g.dwAsk | g.dwManual);
        // The "manual" bit wins: alone or together with the "ask" bit it selects the third button.
        const int nChecked = dwBits == 0 ? g.nFirst : dwBits == g.dwAsk ? g.nSecond : g.nThird;
        CheckRadioButton(g.nFirst, g.nThird, nChecked);
    }
    const HWND hCaller = m_pCfgData->m_pParams->hWndParent;
    m_linkCaller1.SetClickAction(hCaller, CFP_WM_UPDATE_LINK1);
    m_linkCaller2.SetClickAction(hCaller, CFP_WM_UPDATE_LINK2);
    return FALSE;
}

DWORD CUpdate::Update() {
    DWORD& dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    for (const CUpdateGroup& g : kGroups) {
        // Both bits are cleared first, so the automatic choice needs no further step and a record
        // that had both bits set comes out with one at most. If no button of the group is checked,
        // the result is manual.
        dwFlags1 &= ~(g.dwAsk | g.dwManual);
        if (IsDlgButtonChecked(g.nFirst) != BST_CHECKED)
            dwFlags1 |= IsDlgButtonChecked(g.nSecond) == BST_CHECKED ? g.dwAsk : g.dwManual;
    }
    return 0;
}

void CUpdate::OnSkinApplied() {
    UnSkin(IDC_UPDATE_LINK1);
    UnSkin(IDC_UPDATE_LINK2);
    CCfgPage::OnSkinApplied();
}

void CUpdate::OnDetails() {
    try {
        CUpdateDetails dlg(this);
        dlg.DoModal();
    } catch (const CMemoryException&) {
    } catch (const std::bad_alloc&) {
    }
}

BEGIN_MESSAGE_MAP(CUpdate, CCfgPage)
ON_BN_CLICKED(IDC_UPDATE_DETAILS, &CUpdate::OnDetails)
END_MESSAGE_MAP()
