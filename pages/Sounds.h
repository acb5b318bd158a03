// CSounds: switches the product's sounds off and on, and opens the system's
// sound applet ("mmsys.cpl") from a button.
#pragma once

#include <CfgPage.h>

class CSounds : public CCfgPage {
public:
    CSounds(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;

protected:
    // Runs the last applet of "mmsys.cpl" and waits until the user closed it;
    // a failure is shown as message IDS_ERR_SOUNDS with its code, unless the
    // applet has already told the user why it refused.
    afx_msg void OnSoundSettings();

    DECLARE_MESSAGE_MAP()
};
