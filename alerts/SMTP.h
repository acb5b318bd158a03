// CSMTP: the mail server of mail alerts: server, port, sender and an optional
// login (user name and password). A login is in use exactly when a user name
// is stored. The password edit masks its text (ES_PASSWORD in the template);
// the value goes to the record as typed, since the product's mail sender
// reads it as it stands.
#pragma once

#include <CfgPage.h>

class CSMTP : public CCfgPage {
    DECLARE_DYNAMIC(CSMTP)
public:
    CSMTP(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;

protected:
    // The login fields can be edited only while the login box is checked.
    afx_msg void OnAuthClicked();

    DECLARE_MESSAGE_MAP()
};
