// Module contexts: which library's resources and application object are
// current.
//
// Each shared library that shows windows has its own context. Its resource
// handle names the module that templates, strings, icons and menus are loaded
// from (the language module, for the plug-in). A library makes its own context
// current for the length of a call with
//
//     AFX_MANAGE_STATE(AfxGetStaticModuleState());
//
// which restores the caller's context when the scope ends. The current context
// is per thread. Windows remember the context they were created in and handle
// their messages in it.
#pragma once

#include <win32/WinTypes.h>

class CWinApp;

struct AFX_MODULE_STATE {
    // The module resources are loaded from; null: the process context's.
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    // The library's own module handle (may be null).
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    // The library's application object, if it has one.
    CWinApp* m_pCurrentWinApp = nullptr;
    // The shared object the context belongs to (its __dso_handle).
    const void* m_pDso = nullptr;
};

// The context of the shared object identified by pDso, made on first use.
AFX_MODULE_STATE* AfxGetModuleStateOf(const void* pDso);
// The current context of the calling thread (the process context when no
// scope has made another current).
AFX_MODULE_STATE* AfxGetModuleState();
// The context of the main program.
AFX_MODULE_STATE* AfxGetAppModuleState();

extern "C" {
// Every shared object has its own, hidden, __dso_handle, so the inline function
// below names the context of the library it is compiled into.
extern void* __dso_handle;
}
static inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
    return AfxGetModuleStateOf(&__dso_handle);
}

// Makes a context current for the lifetime of the object, then restores the
// previous one.
class CModuleContextGuard {
public:
    explicit CModuleContextGuard(AFX_MODULE_STATE* pState);
    ~CModuleContextGuard();
    CModuleContextGuard(const CModuleContextGuard&) = delete;
    CModuleContextGuard& operator=(const CModuleContextGuard&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevious;
};

#define AFX_MANAGE_STATE(p) CModuleContextGuard _afxModuleContextGuard(p)

// Resource module of the current context (falling back to the process
// context's), and setting it.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AfxGetInstanceHandle();
