// The page classes the factory knows, by template ID.
//
// Adding a page class: include its header in PageFactory.cpp and add one row
// to the table there,
//     {IDD_PAGE_CONFIRM, &NewPage<CConfirm>},
// The class needs a constructor (CCfgData*, CWnd* pParent). A template without
// a row is unknown to the factory, and its page is left out of the tree.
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

// The allocation every page object comes from. Tests replace it to make
// allocation fail (return null or throw); the default is ::operator new.
using PFN_PAGE_ALLOC = void* (*)(std::size_t size);
extern PFN_PAGE_ALLOC g_pfnPageAlloc;

// The constructor of the page class of that template, or null when unknown.
PFN_NEW_PAGE FindPageClass(UINT nTemplateID);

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
