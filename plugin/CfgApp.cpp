#include "CfgApp.h"

#include "PageClasses.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <kivCfgP.h>
#include <ui/kivUInt.h>

CCfgApp theApp;

BEGIN_MESSAGE_MAP(CCfgApp, CWinApp)
END_MESSAGE_MAP()

CCfgApp::CCfgApp() : CWinApp(nullptr, AfxGetStaticModuleState()), m_nInitCount(0), m_dwLoaded(0) {
    InitializeCriticalSection(&m_csInit);
    // The page set is the library's own and never changes while it is loaded.
    RegisterCfgPageClasses();
}

CCfgApp::~CCfgApp() {
    DeleteCriticalSection(&m_csInit);
}

DWORD CCfgApp::Initialise() {
    DWORD code = basInitLibrary(1);
    if (code != 0)
        AfxThrowCodeException(code);
    m_dwLoaded |= CFP_LOADED_BASE;
    code = usiInitLibrary(0);
    if (code != 0)
        AfxThrowCodeException(code);
    m_dwLoaded |= CFP_LOADED_UI;
    // Every template, string and icon of this library comes from the
    // language module from now on.
    AfxSetResourceHandle(usiGetLang());
    return 0;
}

DWORD CCfgApp::InitLibrary() {
    EnterCriticalSection(&m_csInit);
    if (m_nInitCount++ != 0) {
        LeaveCriticalSection(&m_csInit);
        return 0;
    }
    DWORD result = 0;
    try {
        result = AfxCatchCodes([this] { return Initialise(); });
    } catch (...) {
        // Whatever else comes up from below must still undo this call's count
        // and leave the critical section.
        result = CFP_E_FAILED;
    }
    if (result != 0)
        Release(); // its own result is not reported
    LeaveCriticalSection(&m_csInit);
    return result;
}

DWORD CCfgApp::Release() {
    // A release without a matching initialisation would drive the count below
    // zero and make the next cfpInitLibrary skip the real initialisation.
    if (m_nInitCount <= 0)
        return 0;
    if (--m_nInitCount != 0)
        return 0;
    DWORD kept = 0;
    if (m_dwLoaded & CFP_LOADED_UI) {
        kept = usiFreeLibrary();
        m_dwLoaded &= ~CFP_LOADED_UI;
        AfxSetResourceHandle(nullptr);
    }
    if (m_dwLoaded & CFP_LOADED_BASE) {
        const DWORD code = basFreeLibrary();
        if (code != 0)
            kept = code; // replaces the UI library's code
        m_dwLoaded &= ~CFP_LOADED_BASE;
    }
    return kept;
}

DWORD CCfgApp::FreeLibrary() {
    EnterCriticalSection(&m_csInit);
    const DWORD result = Release();
    LeaveCriticalSection(&m_csInit);
    return result;
}
