/*
 * Edits the proxy settings and tries them out on a worker thread. OnInitDialog fills the controls
 * from the profile, and both OnOK and OnTest read them back through FromControls. A test goes from
 * OnTest through CProxyProbe::Run on the thread to a posted message, on which OnTestDone joins the
 * thread and shows the result. A set m_pTest means that a test is under way; EndTest aborts it,
 * waits for the thread and clears the pointer, and has to run before the window or the thread
 * object goes.
 */
#include "CProxyDialog.h"

#include "SetifaceText.h"

#include <setiface/SetifaceIds.h>

#include <framework/Messages.h>
#include <ui/kivUInt.h>
#include <win32/NumberText.h>

#include <string>

namespace {

// Posted by the test thread when its result is there.
const UINT kTestDone = WM_APP + 0x51;
// The port is read from at most nine characters, as on the proxy page.
const int kPortChars = 9;

} // namespace

// What the dialog and its test thread share; the thread keeps it alive when
// the dialog goes first.
struct CProxyDialog::STest {
    // The one member both threads use while the test runs: the UI thread sets it and curl's
    // progress callback reads it. proxy and target are filled in before the thread starts, and
    // result is read only after the thread was joined.
    std::atomic<bool> abort{false};
    SProxySettings proxy;
    std::string target;
    SProxyProbeResult result;
};

BEGIN_MESSAGE_MAP(CProxyDialog, CTarvoDlg)
ON_COMMAND(IDC_SETIFACE_PROXY_AUTO, &CProxyDialog::OnAutoProxy)
ON_COMMAND(IDC_SETIFACE_PROXY_MANUAL, &CProxyDialog::OnManualProxy)
ON_BN_CLICKED(IDC_SETIFACE_PROXY_TEST, &CProxyDialog::OnTest)
ON_MESSAGE(kTestDone, &CProxyDialog::OnTestDone)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CProxyDialog::CProxyDialog(CWnd* pParentWnd) : CTarvoDlg(IDD_SETIFACE_PROXY, pParentWnd) {}

CProxyDialog::~CProxyDialog() {
    // Destroying a std::thread that is still joinable ends the process, so a test is ended here
    // too in case OnDestroy did not run.
    EndTest();
}

BOOL CProxyDialog::OnInitDialog() {
    CTarvoDlg::OnInitDialog();
    const SProxySettings s = LoadProxySettings();
    EnableManualControls(s.bAutodetect);
    CheckRadioButton(IDC_SETIFACE_PROXY_AUTO, IDC_SETIFACE_PROXY_MANUAL,
                     s.bAutodetect ? IDC_SETIFACE_PROXY_AUTO : IDC_SETIFACE_PROXY_MANUAL);
    CheckRadioButton(IDC_SETIFACE_PROXY_HTTP, IDC_SETIFACE_PROXY_SOCKS4,
                     s.bHttp ? IDC_SETIFACE_PROXY_HTTP : IDC_SETIFACE_PROXY_SOCKS4);
    SetDlgItemText(IDC_SETIFACE_PROXY_ADDRESS, s.address.c_str());
    SetDlgItemText(IDC_SETIFACE_PROXY_PORT, std::to_string(s.dwPort).c_str());
    return TRUE;
}

SProxySettings CProxyDialog::FromControls() const {
    SProxySettings s;
    s.bAutodetect = IsDlgButtonChecked(IDC_SETIFACE_PROXY_AUTO) == BST_CHECKED;
    s.bHttp = IsDlgButtonChecked(IDC_SETIFACE_PROXY_HTTP) == BST_CHECKED;
    GetDlgItemText(IDC_SETIFACE_PROXY_ADDRESS, s.address);
    std::string port;
    GetDlgItemText(IDC_SETIFACE_PROXY_PORT, port);
    // Nine digits give at most 999999999, which fits a DWORD. "80801234567" is cut to 808012345,
    // which CheckInput then rejects for a proxy given by hand.
    s.dwPort = numtext::LeadingNumber(port.substr(0, kPortChars));
    return s;
}

void CProxyDialog::OnOK() {
    // A done message that the ended test has already posted will find m_pTest empty and not enable
    // the Test button, which is why the button is enabled here when the save fails.
    EndTest();
    // A profile that cannot be written keeps the dialog open, so nothing
    // typed is lost without a word.
    if (const DWORD dwCode = SaveProxySettings(FromControls())) {
        usiErrorMessage(USI_KIND_ERROR, dwCode, IDS_SETIFACE_PROXY_SAVE_FAILED, "", m_hWnd, -1);
        if (CWnd* pTest = GetDlgItem(IDC_SETIFACE_PROXY_TEST))
            pTest->EnableWindow(TRUE);
        return;
    }
    CTarvoDlg::OnOK();
}

void CProxyDialog::OnAutoProxy() {
    EnableManualControls(true);
}

void CProxyDialog::OnManualProxy() {
    EnableManualControls(false);
}

void CProxyDialog::EnableManualControls(bool bAutodetect) {
    for (int nID : {IDC_SETIFACE_PROXY_HTTP, IDC_SETIFACE_PROXY_SOCKS4, IDC_SETIFACE_PROXY_ADDRESS,
                    IDC_SETIFACE_PROXY_PORT}) {
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(!bAutodetect);
    }
}

void CProxyDialog::OnTest() {
    if (m_pTest)
        return;
    auto test = std::make_shared<STest>();
    test->proxy = FromControls();
    test->target = ProxyTestUrl();
    // Input that needs no connection to judge is answered at once.
    SProxyProbeResult quick;
    quick.outcome = CProxyProbe::CheckInput(test->proxy, test->target);
    // Reached from CheckInput means only that the input is fit to try. Any other outcome is shown
    // without starting a thread, and m_pTest stays empty, so Test can be pressed again.
    if (quick.outcome != SProxyProbeResult::EOutcome::Reached) {
        ShowResult(test->proxy, test->target, quick);
        return;
    }
    m_pTest = test;
    SetDlgItemText(IDC_SETIFACE_PROXY_RESULT,
                   SetifaceText(IDS_SETIFACE_PROXY_TESTING, {test->target}).c_str());
    if (CWnd* pTest = GetDlgItem(IDC_SETIFACE_PROXY_TEST))
        pTest->EnableWindow(FALSE);
    // The thread gets its own copies of the shared pointer and the window handle and does not use
    // the dialog object; it reports back only through the posted message.
    const HWND hWnd = m_hWnd;
    m_testThread = std::thread([test, hWnd] {
        test->result = CProxyProbe::Run(test->proxy, test->target, &test->abort);
        ::PostMessage(hWnd, kTestDone, 0, 0);
    });
}

LRESULT CProxyDialog::OnTestDone(WPARAM, LPARAM) {
    // The message may be left over from a test that EndTest has already ended.
    if (!m_pTest)
        return 0;
    // The join makes the thread's write to result visible here. It also leaves m_testThread free
    // for the next test: assigning to a joinable thread would end the process.
    if (m_testThread.joinable())
        m_testThread.join();
    const std::shared_ptr<STest> test = std::move(m_pTest);
    m_pTest.reset();
    if (CWnd* pTest = GetDlgItem(IDC_SETIFACE_PROXY_TEST))
        pTest->EnableWindow(TRUE);
    ShowResult(test->proxy, test->target, test->result);
    return 0;
}

void CProxyDialog::ShowResult(const SProxySettings& proxy, const std::string& target,
                              const SProxyProbeResult& result) {
    using EOutcome = SProxyProbeResult::EOutcome;
    // Address "proxy" with port 8080 gives "proxy:8080"; the texts use it only for a proxy given
    // by hand.
    const std::string where = proxy.address + ":" + std::to_string(proxy.dwPort);
    const std::string status = std::to_string(result.nStatus);
    std::string text;
    switch (result.outcome) {
    case EOutcome::Reached:
        text = proxy.bAutodetect
                   ? SetifaceText(IDS_SETIFACE_PROXY_REACHED_AUTO, {target, status})
                   : SetifaceText(IDS_SETIFACE_PROXY_REACHED, {target, where, status});
        break;
    case EOutcome::Refused:
        // An automatic proxy has no address to show; the empty string keeps the status in third
        // place among the arguments.
        text = SetifaceText(IDS_SETIFACE_PROXY_REFUSED,
                            {target, proxy.bAutodetect ? std::string() : where, status});
        break;
    case EOutcome::Failed:
        text = SetifaceText(IDS_SETIFACE_PROXY_FAILED, {target, result.detail});
        break;
    case EOutcome::NoAddress:
        text = SetifaceText(IDS_SETIFACE_PROXY_NO_ADDRESS);
        break;
    case EOutcome::BadPort:
        text = SetifaceText(IDS_SETIFACE_PROXY_BAD_PORT);
        break;
    case EOutcome::BadTarget:
        text = SetifaceText(IDS_SETIFACE_PROXY_BAD_TARGET, {target});
        break;
    case EOutcome::Aborted:
        return;
    }
    SetDlgItemText(IDC_SETIFACE_PROXY_RESULT, text.c_str());
}

void CProxyDialog::EndTest() {
    // The flag has to be set before the join, which could otherwise block the UI thread for as
    // long as kTotalTimeoutMs allows. With no test running nothing happens, so OnOK, OnDestroy and
    // the destructor can call this one after another.
    if (m_pTest)
        m_pTest->abort = true;
    if (m_testThread.joinable())
        m_testThread.join();
    m_pTest.reset();
}

void CProxyDialog::OnDestroy() {
    // The window still exists at this point, so the thread posts its message to a valid handle
    // before it ends.
    EndTest();
    CTarvoDlg::OnDestroy();
}
