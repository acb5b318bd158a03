// CTabProxy: the proxy through which the product reaches the internet: found
// automatically, or an HTTP or SOCKS4 proxy at an address and port given by
// hand. The factory can build it (IDD_PAGE_PROXY), but no row of the page table
// asks for it.
#pragma once

#include <CfgPage.h>

class CTabProxy : public CCfgPage {
    DECLARE_DYNAMIC(CTabProxy)
public:
    CTabProxy(CCfgData* pCfgData, CWnd* pParentWnd);
    ~CTabProxy() override;

    BOOL OnInitDialog() override;
    DWORD Update() override;

protected:
    afx_msg void OnAutoProxy();
    afx_msg void OnManualProxy();
    // Disables the type, address and port while the proxy is found
    // automatically, enables them otherwise, and repaints the page's part of
    // the dialog.
    void EnableManualControls(bool bAutodetect);

    DECLARE_MESSAGE_MAP()
};
