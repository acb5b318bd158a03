#include "UpdateDetails.h"

#include "OneStringPattern.h"

#include <SetupInterface.h>
#include <base/StoreBatch.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <setiface/setiface.h>
#include <ui/kivUInt.h>
#include <win32/Mbcs.h>
#include <win32/Thread.h>

#include <string>

namespace {

// The update service's keys, in the order the dialog reads and writes them.
const char kSection[] = "iNOR";
const char kRunningMode[] = "RunningMode";
const char kNormal[] = "Normal";
const char kSilent[] = "Silent";

struct CDetailsBox {
    LPCSTR pszKey;
    int nID;
    INT nDefault;
};

const CDetailsBox kBoxes[] = {
    {"Progress", IDC_UPDATEDETAILS_PROGRESS, 1},   {"TrayIcon", IDC_UPDATEDETAILS_TRAYICON, 0},
    {"AskReboot", IDC_UPDATEDETAILS_ASKREBOOT, 1}, {"Push", IDC_UPDATEDETAILS_PUSH, 1},
    {"AddInfo", IDC_UPDATEDETAILS_ADDINFO, 1},
};

// Read only: the page address of the link, and the switch that hides the push
// controls.
const char kUpdateLinkSection[] = "UserInterface";
const char kUpdateLinkKey[] = "UpdateLink";
const char kUpdateLinkDefault[] = "/i_idt_112.html";
const char kNoPushGuiSection[] = "Common";
const char kNoPushGuiKey[] = "NoPushGui";

const int kPushControls[] = {IDC_UPDATEDETAILS_PUSH, IDC_UPDATEDETAILS_ADDINFO,
                             IDC_UPDATEDETAILS_LINK, IDC_UPDATEDETAILS_PUSHGROUP};

// The setup interface, as this dialog names it.
const char kSetupInterface[] = "Setup\\SetIFace.dll";
// The mutex that the setup interface's users hold around its part versions.
const char kSetifaceMutex[] = "Setiface";

} // namespace

IMPLEMENT_DYNAMIC(CUpdateDetails, CTarvoDlg)

CUpdateDetails::CUpdateDetails(CWnd* pParentWnd)
    : CTarvoDlg(IDD_UPDATEDETAILS, pParentWnd, nullptr), m_hProxyWorker(nullptr) {}

CUpdateDetails::~CUpdateDetails() {
    // Closed by someone else while the proxy dialog ran: its message to the
    // window was dropped, and the worker must not outlive this object.
    if (m_hProxyWorker != nullptr)
        basStopThread(m_hProxyWorker);
}

void CUpdateDetails::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_UPDATEDETAILS_LINK, m_linkUpdate);
    CTarvoDlg::DoDataExchange(pDX);
}

BOOL CUpdateDetails::OnInitDialog() {
    CTarvoDlg::OnInitDialog();

    char szText[MAX_PATH];
    basGetProfileStringA(kSection, kRunningMode, kNormal, szText, sizeof(szText));
    CheckRadioButton(IDC_UPDATEDETAILS_MODE_FIRST, IDC_UPDATEDETAILS_SILENT,
                     lstrcmpiA(szText, kNormal) == 0 ? IDC_UPDATEDETAILS_NORMAL
                                                     : IDC_UPDATEDETAILS_SILENT);
    for (const CDetailsBox& box : kBoxes)
        if (basGetProfileInt(kSection, box.pszKey, box.nDefault) != 0)
            CheckDlgButton(box.nID, BST_CHECKED);

    EnablePushControls();
    ShowLastCheckTime();
    UnSkin(IDC_UPDATEDETAILS_LINK);

    char szPage[MAX_PATH];
    char szHome[MAX_PATH];
    char szURL[MAX_PATH];
    basGetProfileStringA(kUpdateLinkSection, kUpdateLinkKey, kUpdateLinkDefault, szPage,
                         sizeof(szPage));
    basGetHomePage(szHome, sizeof(szHome));
    basCreateURL(szHome, szPage, szURL, sizeof(szURL));
    m_linkUpdate.SetURL(szURL);

    DWORD dwFirst = 0;
    DWORD dwSecond = 0;
    GetPartVersions(dwFirst, dwSecond);
    if (!(dwSecond < dwFirst))
        if (CWnd* pNote = GetDlgItem(IDC_UPDATEDETAILS_NEWVERSION))
            pNote->ShowWindow(SW_HIDE);

    if (basGetProfileInt(kNoPushGuiSection, kNoPushGuiKey, 0) != 0)
        for (int nID : kPushControls)
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->ShowWindow(SW_HIDE);
    return TRUE;
}

void CUpdateDetails::OnOK() {
    {
        CStoreBatch batch;
        basWriteProfileStringA(
            kSection, kRunningMode,
            IsDlgButtonChecked(IDC_UPDATEDETAILS_NORMAL) == BST_CHECKED ? kNormal : kSilent);
        for (const CDetailsBox& box : kBoxes)
            basWriteProfileStringA(kSection, box.pszKey,
                                   IsDlgButtonChecked(box.nID) == BST_CHECKED ? "1" : "0");
        DWORD dwProfile = 0;
        if (batch.Commit(&dwProfile, nullptr) != 0) {
            // Nothing of the six is written; the user may try again or cancel.
            usiErrorMessage(1, dwProfile, IDS_ERR_UPDATEDETAILS_SAVE, "", GetSafeHwnd(), -1);
            return;
        }
    }
    CTarvoDlg::OnOK();
}

void CUpdateDetails::EnablePushControls() {
    const BOOL bPush = IsDlgButtonChecked(IDC_UPDATEDETAILS_PUSH) == BST_CHECKED;
    for (int nID : {IDC_UPDATEDETAILS_ADDINFO, IDC_UPDATEDETAILS_LINK})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bPush);
    Invalidate(TRUE);
}

void CUpdateDetails::OnPushClicked() {
    EnablePushControls();
}

void CUpdateDetails::ShowLastCheckTime() {
    DWORD dwTime = 0;
    {
        CSetupInterface setup(kSetupInterface);
        if (auto pfn = setup.Proc<PFN_SETIFACE_GET_LAST_CHECK_TIME>("setifaceGetLastCheckTime"))
            pfn(0, &dwTime);
    }
    char szTime[MAX_PATH];
    basTime2String(szTime, sizeof(szTime), dwTime, 0);
    std::string format;
    GetDlgItemText(IDC_UPDATEDETAILS_LASTCHECK, format);
    SetDlgItemText(IDC_UPDATEDETAILS_LASTCHECK, FillOneStringPattern(format, szTime).c_str());
}

void CUpdateDetails::GetPartVersions(DWORD& dwFirst, DWORD& dwSecond) {
    dwFirst = 0;
    dwSecond = 0;
    // Named objects of this system live in the user's own folder, which admits
    // nobody else, and carry no access list of their own: the mutex is made
    // with the default security.
    SetLastError(0);
    HANDLE hMutex = CreateMutexA(nullptr, TRUE, kSetifaceMutex);
    if (hMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS)
        WaitForSingleObject(hMutex, INFINITE);
    {
        CSetupInterface setup(kSetupInterface, 2 * MAX_PATH);
        if (auto pfn = setup.Proc<PFN_SETIFACE_GET_PART_VERSIONS>("setifaceGetPartVersions"))
            pfn(0, 0, &dwFirst, &dwSecond);
    }
    if (hMutex != nullptr) {
        ReleaseMutex(hMutex);
        CloseHandle(hMutex);
    }
}

void CUpdateDetails::OnProxySettings() {
    EnableWindow(FALSE);
    m_hProxyWorker = CreateThread(nullptr, 0, &ProxyDialogWorker, GetSafeHwnd(), 0, nullptr);
    if (m_hProxyWorker == nullptr)
        PostMessage(kMsgProxyDialogDone, GetLastError(), 0);
}

LRESULT CUpdateDetails::OnProxyDialogDone(WPARAM, LPARAM) {
    EnableWindow(TRUE);
    if (m_hProxyWorker != nullptr) {
        basStopThread(m_hProxyWorker);
        m_hProxyWorker = nullptr;
    }
    return 0;
}

// On the worker thread: the dialog's window handle is all it knows of the
// dialog, and a handle that is gone takes no message.
DWORD CUpdateDetails::ProxyDialogWorker(LPVOID pParam) {
    const HWND hDlg = static_cast<HWND>(pParam);
    const DWORD dwCode = CallSetupProcedure<PFN_SETIFACE_SET_PROXY_DIALOG>(
        kSetupInterface, "setifaceSetProxyDialog", ERROR_GEN_FAILURE,
        [](PFN_SETIFACE_SET_PROXY_DIALOG pfn) { pfn(nullptr, 0); });
    ::PostMessage(hDlg, kMsgProxyDialogDone, dwCode, 0);
    return dwCode;
}

BEGIN_MESSAGE_MAP(CUpdateDetails, CTarvoDlg)
ON_BN_CLICKED(IDC_UPDATEDETAILS_PROXY, &CUpdateDetails::OnProxySettings)
ON_MESSAGE(CUpdateDetails::kMsgProxyDialogDone, &CUpdateDetails::OnProxyDialogDone)
ON_BN_CLICKED(IDC_UPDATEDETAILS_PUSH, &CUpdateDetails::OnPushClicked)
END_MESSAGE_MAP()
