/*
 * Turns the confirmations word into check-box rows and back. OnInitDialog prepares two empty
 * lists, and OnFirstShow has FillLists add the rows. Update then rebuilds the word from the
 * checked rows, or keeps the stored one if the page was never shown; m_bFilled decides which.
 */
#include "Confirm.h"

#include <CfgData.h>
#include <CfgLock.h>
#include <cfgp/CfgResource.h>
#include <framework/Resources.h>
#include <ui/Confirm.h>
#include <ui/kivUInt.h>

namespace {

// LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT.
const DWORD kListStyles = 0x24;
// State images 1 and 2 in the state-image bits.
const UINT kStateUnchecked = 0x1000;
const UINT kStateChecked = 0x2000;
// The vertical scroll bar the column leaves room for, in pixels.
const int kScrollBarWidth = 16;

} // namespace

CConfirm::CConfirm(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcConfirm, pParentWnd) {}

void CConfirm::DoDataExchange(CDataExchange* pDX) {
    CCfgPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONFIRM_LIST1, m_listFirst);
    DDX_Control(pDX, IDC_CONFIRM_LIST2, m_listSecond);
}

BOOL CConfirm::OnInitDialog() {
    CCfgTab::OnInitDialog();
    usiExtendedStyles(m_listFirst.GetSafeHwnd(), kListStyles);
    usiExtendedStyles(m_listSecond.GetSafeHwnd(), kListStyles);

    std::string header;
    AfxLoadString(IDS_CONFIRM_COLUMN, header);
    RECT rc{};
    m_listFirst.GetClientRect(&rc);
    // Both lists take their width from the first one: a client width of 200 gives a column of 184.
    // It holds until FillLists sizes the columns to their labels.
    const int nWidth = (rc.right - rc.left) - kScrollBarWidth;
    m_listFirst.InsertColumn(0, header.c_str(), LVCFMT_LEFT, nWidth);
    m_listSecond.InsertColumn(0, header.c_str(), LVCFMT_LEFT, nWidth);
    return TRUE;
}

void CConfirm::OnFirstShow() {
    // Sizing the column to its texts lays them out; only a page being looked
    // at needs that.
    FillLists();
}

void CConfirm::FillLists() {
    m_bFilled = true;
    const DWORD dwConfirm = m_pCfgData->m_pSettings->dwConfirm;
    for (int i = 0; i < UI_CONFIRM_COUNT; ++i) {
        const _SConfirm& record = g_uiConfirm[i];
        CCfgList& list = record.bFirstList != 0 ? m_listFirst : m_listSecond;
        std::string label;
        AfxLoadString(record.nLabelID, label);
        const int nItem = list.InsertItem(list.GetItemCount(), label.c_str());
        if (nItem < 0)
            continue;
        // A row's position in its list differs from i because the records are split over two
        // lists, so the row carries its bit as item data: i = 3 gives 0x8.
        const DWORD dwBit = 1u << i;
        list.SetItemState(nItem, (dwConfirm & dwBit) ? kStateChecked : kStateUnchecked,
                          LVIS_STATEIMAGEMASK);
        list.SetItemData(nItem, dwBit);
    }
    m_listFirst.SetColumnWidth(0, LVSCW_AUTOSIZE);
    m_listSecond.SetColumnWidth(0, LVSCW_AUTOSIZE);
}

// ORs together the item data of the checked rows in both lists. With no rows the result is 0, so
// it says nothing about the stored word before FillLists has run.
DWORD CConfirm::CollectConfirm() const {
    DWORD dwConfirm = 0;
    for (const CCfgList* pList : {&m_listFirst, &m_listSecond}) {
        const int nCount = pList->GetItemCount();
        for (int i = 0; i < nCount; ++i)
            if (pList->GetItemState(i, LVIS_STATEIMAGEMASK) == kStateChecked)
                dwConfirm |= static_cast<DWORD>(pList->GetItemData(i));
    }
    return dwConfirm;
}

DWORD CConfirm::Update() {
    const DWORD dwShown = m_bFilled ? CollectConfirm() : 0;
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return CFP_E_FAILED;
    DWORD& dwConfirm = m_pCfgData->m_pSettings->dwConfirm;
    if (m_bFilled) {
        dwConfirm = dwShown;
    } else {
        // Lists nobody looked at hold the stored questions unchanged: the
        // bits they have a row for.
        DWORD dwRows = 0;
        // With 19 questions the mask is 0x7FFFF: bits 0 to 18 survive and higher ones are cleared,
        // just as a word collected from the rows has no higher bits.
        for (int i = 0; i < UI_CONFIRM_COUNT; ++i)
            dwRows |= 1u << i;
        dwConfirm &= dwRows;
    }
    return 0;
}
