// The page classes the dialog's factory (CCfgDlg::CreatePage) can build, by
// template ID.
//
// The dialog knows no page: whoever assembles the dialog for a caller
// registers one table of page classes before it creates the dialog (the
// plug-in's table is plugin/PageClasses.cpp). A template without a row is
// unknown to the factory, and its page is left out of the tree. A page class
// needs a constructor (CCfgData*, CWnd* pParent); its row is
//     {IDD_PAGE_CONFIRM, &NewPage<CConfirm>},
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <new>

class CCfgData;
class CCfgPage;
class CWnd;

// Constructs a page object; may throw the framework's memory exception.
using PFN_NEW_PAGE = CCfgPage* (*)(CCfgData* pCfgData, CWnd* pParentWnd);

struct CFP_PAGE_CLASS {
    UINT nTemplateID;
    PFN_NEW_PAGE pfnNew;
};

// Makes the nClasses rows at pClasses the page classes of the factory, in
// place of any registered before. The table is not copied and must outlive
// every dialog.
void RegisterPageClasses(const CFP_PAGE_CLASS* pClasses, std::size_t nClasses);

// The constructor of the page class of that template, or null when unknown.
PFN_NEW_PAGE FindPageClass(UINT nTemplateID);

// The allocation every page object comes from. Tests replace it to make
// allocation fail (return null or throw); the default is ::operator new.
using PFN_PAGE_ALLOC = void* (*)(std::size_t size);
extern PFN_PAGE_ALLOC g_pfnPageAlloc;

template <class TPage> CCfgPage* NewPage(CCfgData* pCfgData, CWnd* pParentWnd) {
    void* p = g_pfnPageAlloc(sizeof(TPage));
    if (p == nullptr)
        throw std::bad_alloc();
    try {
        return new (p) TPage(pCfgData, pParentWnd);
    } catch (...) {
        ::operator delete(p);
        throw;
    }
}
