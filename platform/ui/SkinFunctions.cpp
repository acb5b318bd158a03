// The skin functions of the library's interface.
#include "UiLibrary.h"

#include <framework/QtBridge.h>
#include <ui/kivUInt.h>

// The second argument is ignored.
BOOL usiApplySkin(HWND hWnd, DWORD) {
    CUiLibrary& library = CUiLibrary::Get();
    if (!library.IsInitialised())
        return FALSE;
    return library.GetSkin().Apply(AfxGetWidget(hWnd)) ? TRUE : FALSE;
}

// The initialised check comes first, so the skin is not asked before the library is up.
BOOL usiGetSkin() {
    CUiLibrary& library = CUiLibrary::Get();
    return library.IsInitialised() && library.GetSkin().IsActive() ? TRUE : FALSE;
}

// On FALSE the outputs are untouched, so callers can preset defaults. Null outputs are skipped: a
// caller wanting the last two colours passes four nulls first.
BOOL usiLoadCurrentSkinColors(COLORREF* pclr1, COLORREF* pclr2, COLORREF* pclr3, COLORREF* pclr4,
                              COLORREF* pclr5, COLORREF* pclr6) {
    if (!usiGetSkin())
        return FALSE;
    const CUiSkin& skin = CUiLibrary::Get().GetSkin();
    COLORREF* outputs[6] = {pclr1, pclr2, pclr3, pclr4, pclr5, pclr6};
    for (int i = 0; i < 6; ++i)
        if (outputs[i] != nullptr)
            *outputs[i] = skin.Color(i);
    return TRUE;
}
