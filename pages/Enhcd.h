// CEnhcd: three options of the enhanced interface: scrolling of results, the
// special tasks, and the AutoDelete number with its on/off switch.
#pragma once

#include <CfgPage.h>

class CEnhcd : public CCfgPage {
    DECLARE_DYNAMIC(CEnhcd)
public:
    CEnhcd(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;

protected:
    // The number can be edited only while the switch is on.
    afx_msg void OnAutoDeleteClicked();

    DECLARE_MESSAGE_MAP()
};
