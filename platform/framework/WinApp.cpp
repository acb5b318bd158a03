/*
 * Registers an application object with its module's state, hands it out again through AfxGetApp,
 * and gives derived classes default start and exit hooks.
 */
#include <framework/WaitCursor.h>
#include <framework/WinApp.h>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCSTR lpszAppName, AFX_MODULE_STATE* pModuleState)
    : m_strAppName(lpszAppName ? lpszAppName : ""), m_pModuleState(pModuleState) {
    // Points into m_strAppName, so it holds only while that string stays unchanged.
    m_pszAppName = m_strAppName.c_str();
    if (m_pModuleState == nullptr)
        m_pModuleState = AfxGetAppModuleState();
    m_pModuleState->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
    // A later application object that took over the slot keeps it.
    if (m_pModuleState != nullptr && m_pModuleState->m_pCurrentWinApp == this)
        m_pModuleState->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::DoWaitCursor(int nCode) {
    if (nCode > 0)
        BeginWaitCursor();
    else if (nCode < 0)
        EndWaitCursor();
    else
        RestoreWaitCursor();
}

CWinApp* AfxGetApp() {
    if (CWinApp* p = AfxGetModuleState()->m_pCurrentWinApp)
        return p;
    // Reached when the current module has no application object of its own.
    return AfxGetAppModuleState()->m_pCurrentWinApp;
}
