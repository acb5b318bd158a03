/*
 * Keeps a single table of page classes and looks up constructors in it by template ID; until a
 * table is registered, every lookup returns null.
 */
#include "PageRegistry.h"

namespace {

void* DefaultPageAlloc(std::size_t size) {
    return ::operator new(size);
}

const CFP_PAGE_CLASS* g_pPageClasses = nullptr;
std::size_t g_nPageClasses = 0;

} // namespace

PFN_PAGE_ALLOC g_pfnPageAlloc = &DefaultPageAlloc;

void RegisterPageClasses(const CFP_PAGE_CLASS* pClasses, std::size_t nClasses) {
    g_pPageClasses = pClasses;
    // A null table counts as empty whatever nClasses says.
    g_nPageClasses = pClasses != nullptr ? nClasses : 0;
}

PFN_NEW_PAGE FindPageClass(UINT nTemplateID) {
    for (std::size_t i = 0; i < g_nPageClasses; ++i)
        if (g_pPageClasses[i].nTemplateID == nTemplateID)
            return g_pPageClasses[i].pfnNew;
    return nullptr;
}
