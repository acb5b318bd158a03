// CChest: the chest's maximum send size, one number edited as unsigned
// decimal text.
#pragma once

#include <CfgPage.h>

class CChest : public CCfgPage {
    DECLARE_DYNAMIC(CChest)
public:
    CChest(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;
};
