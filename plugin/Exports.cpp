// The three exports of the plug-in. Each makes this library's module context
// current for its whole run (the guard restores the caller's on every path)
// and lets no exception out.
#include "CfgApp.h"

#include <CfgData.h>
#include <CfgDlg.h>
#include <framework/Exceptions.h>
#include <kivCfgP.h>

namespace {

template <typename F> DWORD Guarded(F&& f) noexcept {
    try {
        return AfxCatchCodes(f);
    } catch (...) {
        // Nothing else is raised by this library; whatever else comes up from
        // below still must not cross the export.
        return CFP_E_FAILED;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) uint32_t cfpInitLibrary(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Guarded([] { return theApp.InitLibrary(); });
}

extern "C" __attribute__((visibility("default"))) uint32_t cfpFreeLibrary(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Guarded([] { return theApp.FreeLibrary(); });
}

extern "C" __attribute__((visibility("default"))) uint32_t cfpDoConfig(const CFP_PARAMS* pParams) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (pParams == nullptr)
        return CFP_E_NULL_PARAMS;
    CWnd* pOwner = pParams->hWndParent ? CWnd::FromHandle(pParams->hWndParent) : nullptr;

    CCfgData* pData = nullptr;
    CCfgDlg* pDlg = nullptr;
    const DWORD result = Guarded([&]() -> DWORD {
        if (theApp.m_nInitCount == 0)
            AfxThrowCodeException(CFP_E_NOT_INITIALIZED);
        pData = new CCfgData(pParams);
        const DWORD load = pData->Load();
        if (load != 0)
            AfxThrowCodeException(load);
        pDlg = new CCfgDlg(pParams->nInitialPage, pData, pOwner);
        switch (pDlg->DoModal()) {
        case IDOK:
            return pData->Save();
        case IDCANCEL:
            return CFP_E_CANCELLED;
        default:
            return CFP_E_FAILED;
        }
    });
    delete pDlg;
    if (pData != nullptr) {
        pData->ReleaseReport();
        delete pData;
    }
    return result;
}
