// CSimpleSkin: the page of the simple interface's skin. One option: whether
// the skin uses layered windows; on systems that cannot show them the box is
// disabled.
#pragma once

#include <CfgPage.h>

class CSimpleSkin : public CCfgPage {
public:
    CSimpleSkin(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;
};
