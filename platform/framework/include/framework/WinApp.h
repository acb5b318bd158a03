// CWinApp: a library's application object.
//
// As on the target system, a library that needs one defines exactly one
// global object derived from CWinApp; its constructor registers it in the
// context of the library that constructs it (pass AfxGetStaticModuleState() so
// that it lands in the right one), and AfxGetApp() returns the application
// object of the current context, else the main program's. The framework runs
// no message pump of its own beyond the modal loops: the Qt application object
// (made by the front end, or by the UI library when there is none) owns the
// event loop, so InitInstance and ExitInstance are called by the library's
// entry points, not by the framework.
#pragma once

#include <framework/CmdTarget.h>
#include <framework/ModuleState.h>

#include <string>

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr,
                     AFX_MODULE_STATE* pModuleState = AfxGetStaticModuleState());
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // Name used as the caption of message boxes.
    std::string m_strAppName;
    LPCSTR m_pszAppName = nullptr;
    AFX_MODULE_STATE* m_pModuleState = nullptr;

    // Application-wide wait cursor (counted).
    void DoWaitCursor(int nCode);
};

CWinApp* AfxGetApp();
