// CUpdateDetails: the update service's settings, opened by the update page's
// Details button. It reads its keys of the profile section iNOR when it opens
// and writes them when it is closed with OK, at once and whatever the
// configuration dialog does afterwards; it does not use the settings record
// and takes no access lock. It shows the service's last check and a note when
// the setup interface reports a newer part version, leads through a link to
// the product's update page, and runs the setup interface's proxy dialog on a
// worker thread while it stays disabled.
//
// Where it differs on purpose: the six keys are written as one batch of the
// profile, and a batch that cannot be written is reported and keeps the
// dialog open, instead of closing as if they were saved. The time text is
// put into the template's "%s" without treating the text as a printf format.
#pragma once

#include <toolkit/HyperLink.h>
#include <ui/TarvoDlg.h>

class CUpdateDetails : public CTarvoDlg {
    DECLARE_DYNAMIC(CUpdateDetails)
public:
    // Posted by the proxy worker (or by the dialog when it cannot start one)
    // with a result code in wParam.
    static const UINT kMsgProxyDialogDone = 1124;

    explicit CUpdateDetails(CWnd* pParentWnd);
    // Stops a proxy worker that outlived the window.
    ~CUpdateDetails() override;

    CorvHyperLink m_linkUpdate;
    HANDLE m_hProxyWorker;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // 1044 and the link only while 1043 is checked.
    void EnablePushControls();
    void ShowLastCheckTime();
    // The setup interface's part versions under the named mutex "Setiface";
    // both 0 without the module or its procedure.
    static void GetPartVersions(DWORD& dwFirst, DWORD& dwSecond);

    afx_msg void OnPushClicked();
    afx_msg void OnProxySettings();
    afx_msg LRESULT OnProxyDialogDone(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static DWORD ProxyDialogWorker(LPVOID pParam);
};
