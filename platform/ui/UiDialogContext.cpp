#include "UiDialogContext.h"

#include <ui/kivUInt.h>

AFX_MODULE_STATE* UiDialogContext() {
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    // The language module may have changed since the last dialog (the
    // library was freed and brought up again).
    pState->m_hCurrentResourceHandle = usiGetLang();
    return pState;
}
