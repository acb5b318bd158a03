// CGeneral: the first page of the tree. Seven on/off settings of the first
// flag word: the memory test at start, the resident protection's media checks
// and three options of the quick interface.
#pragma once

#include <CfgPage.h>

class CGeneral : public CCfgPage {
public:
    CGeneral(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;
};
