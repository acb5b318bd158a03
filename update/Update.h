// CUpdate: how the product updates its virus database and the program itself
// (automatically, after asking, or only when the user starts it): one radio
// group of three per choice over two bits of the first flag word. The
// Details button opens the update service's settings (CUpdateDetails), and
// two links pass their messages (CFP_WM_UPDATE_LINK1, CFP_WM_UPDATE_LINK2 of
// kivCfgP.h) to the caller's window, whose owner decides what they mean.
#pragma once

#include <CfgPage.h>
#include <toolkit/HyperLink.h>

class CUpdate : public CCfgPage {
public:
    CUpdate(CCfgData* pCfgData, CWnd* pParentWnd);
    ~CUpdate() override;

    BOOL OnInitDialog() override;
    DWORD Update() override;
    void OnSkinApplied() override;

    CorvHyperLink m_linkCaller1;
    CorvHyperLink m_linkCaller2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Runs the update details dialog; out of memory ends it without a word.
    afx_msg void OnDetails();

    DECLARE_MESSAGE_MAP()
};
