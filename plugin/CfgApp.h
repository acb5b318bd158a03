// CCfgApp: the plug-in's application object. One global object, made when the
// library is loaded; it counts cfpInitLibrary calls and remembers which of the
// base and UI libraries this library brought up.
#pragma once

#include <framework/WinApp.h>
#include <win32/Sync.h>

#define CFP_LOADED_BASE 0x1u
#define CFP_LOADED_UI 0x2u

class CCfgApp : public CWinApp {
public:
    CCfgApp();
    ~CCfgApp() override;

    // cfpInitLibrary calls not yet matched by cfpFreeLibrary.
    int m_nInitCount;
    // CFP_LOADED_BASE, CFP_LOADED_UI.
    DWORD m_dwLoaded;
    // Guards m_nInitCount and m_dwLoaded.
    CRITICAL_SECTION m_csInit;

    // cfpInitLibrary and cfpFreeLibrary, without the module context.
    DWORD InitLibrary();
    DWORD FreeLibrary();

private:
    // Undoes one count and, at zero, releases the libraries, UI first.
    // Runs inside m_csInit.
    DWORD Release();
    DWORD Initialise();

    DECLARE_MESSAGE_MAP()
};

extern CCfgApp theApp;
