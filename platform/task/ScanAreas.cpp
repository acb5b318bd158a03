// tskBrowseForScanAreas and tskFreeAreas: the browser run modally in the task
// library's own module context, with the language module as its resources,
// and the picked paths handed over as a list the caller walks and frees.
#include "ScanAreaBrowser.h"
#include "ScanAreaRoots.h"

#include <framework/Exceptions.h>
#include <framework/ModuleState.h>
#include <task/kivTask.h>
#include <ui/kivUInt.h>
#include <win32/WinError.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace {

// The resource module of this library's context for the length of a call.
class CLanguageResources {
public:
    explicit CLanguageResources(HINSTANCE hLang) { AfxSetResourceHandle(hLang); }
    ~CLanguageResources() { AfxSetResourceHandle(nullptr); }
    CLanguageResources(const CLanguageResources&) = delete;
    CLanguageResources& operator=(const CLanguageResources&) = delete;
};

void FreeList(TSK_AREA* pArea) {
    while (pArea != nullptr) {
        TSK_AREA* pNext = pArea->pNext;
        delete[] reinterpret_cast<char*>(pArea);
        pArea = pNext;
    }
}

// The list of the paths in their order; 8 (and no list) when memory runs out.
DWORD BuildList(const std::vector<std::string>& paths, TSK_AREA** ppAreas) {
    TSK_AREA* pHead = nullptr;
    TSK_AREA** ppTail = &pHead;
    for (const std::string& path : paths) {
        char* raw = new (std::nothrow) char[offsetof(TSK_AREA, szArea) + path.size() + 1];
        if (raw == nullptr) {
            FreeList(pHead);
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        auto* pArea = reinterpret_cast<TSK_AREA*>(raw);
        pArea->pNext = nullptr;
        std::memcpy(raw + offsetof(TSK_AREA, szArea), path.c_str(), path.size() + 1);
        *ppTail = pArea;
        ppTail = &pArea->pNext;
    }
    *ppAreas = pHead;
    return 0;
}

} // namespace

extern "C" DWORD tskBrowseForScanAreas(HWND hWndOwner, TSK_AREA** ppAreas) {
    if (ppAreas == nullptr)
        return ERROR_INVALID_PARAMETER;
    *ppAreas = nullptr;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE hLang = usiGetLang();
    if (hLang == nullptr)
        return ERROR_MOD_NOT_FOUND;
    CLanguageResources resources(hLang);
    return AfxCatchCodes([&]() -> DWORD {
        std::vector<CScanAreaRoot> roots =
            ScanAreaRoots(ScanAreaHomeFolder(), RemovableMountPoints(ReadMountTable()));
        CScanAreaBrowser browser(std::move(roots), CWnd::FromHandle(hWndOwner));
        SetLastError(0);
        INT_PTR result = browser.DoModal();
        if (result == IDCANCEL)
            return TSK_E_CANCELLED;
        if (result != IDOK) {
            DWORD code = GetLastError();
            return code != 0 ? code : ERROR_GEN_FAILURE;
        }
        return BuildList(browser.Picked(), ppAreas);
    });
}

extern "C" DWORD tskFreeAreas(TSK_AREA** ppAreas) {
    if (ppAreas == nullptr)
        return ERROR_INVALID_PARAMETER;
    FreeList(*ppAreas);
    *ppAreas = nullptr;
    return 0;
}
