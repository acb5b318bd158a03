#include "PageFactory.h"

#include "PageConstants.h"

#include <General.h>

namespace {

void* DefaultPageAlloc(std::size_t size) {
    return ::operator new(size);
}

// One row per page class.
const CFP_PAGE_CLASS kPageClasses[] = {
    {CFP_IDD_GENERAL, &NewPage<CGeneral>},
};

} // namespace

PFN_PAGE_ALLOC g_pfnPageAlloc = &DefaultPageAlloc;

PFN_NEW_PAGE FindPageClass(UINT nTemplateID) {
    for (const CFP_PAGE_CLASS& c : kPageClasses)
        if (c.nTemplateID == nTemplateID)
            return c.pfnNew;
    return nullptr;
}
