// The proxy dialog (template IDD_SETIFACE_PROXY): found automatically, or an
// HTTP or SOCKS4 proxy at an address and port, with the rules of the proxy
// page: the type, address and port are enabled only for a proxy given by
// hand, the port is read from at most nine characters, and OK writes the
// profile (CProxySettings) while Cancel writes nothing. A profile that cannot
// be written is reported and keeps the dialog open. Test tries the test
// address through the proxy as the dialog shows it (saved or not) on a thread
// of its own, says in the result line that it is connecting and then what
// happened, and keeps Test disabled meanwhile; closing the dialog ends a test
// that still runs.
#pragma once

#include "CProxyProbe.h"

#include <ui/TarvoDlg.h>

#include <memory>
#include <thread>

class CProxyDialog : public CTarvoDlg {
public:
    explicit CProxyDialog(CWnd* pParentWnd);
    ~CProxyDialog() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAutoProxy();
    afx_msg void OnManualProxy();
    afx_msg void OnTest();
    afx_msg LRESULT OnTestDone(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    struct STest;
    SProxySettings FromControls() const;
    void EnableManualControls(bool bAutodetect);
    void ShowResult(const SProxySettings& proxy, const std::string& target,
                    const SProxyProbeResult& result);
    void EndTest();

    std::shared_ptr<STest> m_pTest;
    std::thread m_testThread;
};
