// CLogDlg: the product's logging level, a slider of eight positions (0 to 7).
// The level is held by the settings object itself, not by the record.
#pragma once

#include <CfgPage.h>

class CSliderCtrl;

class CLogDlg : public CCfgPage {
    DECLARE_DYNAMIC(CLogDlg)
public:
    CLogDlg(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;

private:
    CSliderCtrl* LevelSlider() const;
};
