/*
 * Moves the logging level between m_dwLoggingLevel and a slider, with LevelSlider as the one way
 * to reach the control.
 */
#include "LogDlg.h"

#include <CfgData.h>
#include <cfgp/CfgResource.h>
#include <framework/SliderCtrl.h>

namespace {

const int kLowestLevel = 0;
const int kHighestLevel = 7;

} // namespace

IMPLEMENT_DYNAMIC(CLogDlg, CCfgPage)

CLogDlg::CLogDlg(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcLogDlg, pParentWnd) {}

// Checks the control's runtime class before the cast. Callers must expect null, which means that
// the control is missing or is no slider.
CSliderCtrl* CLogDlg::LevelSlider() const {
    CWnd* pWnd = GetDlgItem(IDC_LOGGING_LEVEL);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CSliderCtrl))
               ? static_cast<CSliderCtrl*>(pWnd)
               : nullptr;
}

BOOL CLogDlg::OnInitDialog() {
    CCfgTab::OnInitDialog();
    if (CSliderCtrl* pSlider = LevelSlider()) {
        // The range is set first, so that SetPos is held to 0 to 7.
        pSlider->SetRange(kLowestLevel, kHighestLevel, FALSE);
        // The trackbar keeps the position inside its range: a stored level
        // above 7 shows as 7, a negative one as 0.
        pSlider->SetPos(static_cast<int>(m_pCfgData->m_dwLoggingLevel));
    }
    return TRUE;
}

DWORD CLogDlg::Update() {
    // Without a slider the level stays as it is.
    if (CSliderCtrl* pSlider = LevelSlider())
        m_pCfgData->m_dwLoggingLevel = static_cast<DWORD>(pSlider->GetPos());
    return 0;
}
