// CConnection: the two internet-connection settings: whether dial-up
// connections are used, and whether the computer is taken to be always
// connected. The two boxes are independent.
#pragma once

#include <CfgPage.h>

class CConnection : public CCfgPage {
    DECLARE_DYNAMIC(CConnection)
public:
    CConnection(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;
};
