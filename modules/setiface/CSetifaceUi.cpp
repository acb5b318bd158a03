/*
 * Brings the libraries up for one dialog, runs it on the UI thread and turns what happens into a
 * code. RunSetifaceDialog creates the CSetifaceUi inside the call made there, so the libraries are
 * released on that same thread when the dialog returns or throws.
 */
#include "CSetifaceUi.h"

#include "CLanguagePackages.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <framework/Resources.h>
#include <framework/UiThreadCall.h>
#include <ui/kivUInt.h>
#include <win32/Module.h>
#include <win32/WinError.h>

#include <dlfcn.h>
#include <memory>

CSetifaceUi::CSetifaceUi() : m_context(AfxGetStaticModuleState()) {
    m_dwCode = basInitLibrary(1);
    if (m_dwCode != 0)
        return;
    // Each flag is set only after its library came up, so the destructor releases just what this
    // object started, in reverse order.
    m_bBase = true;
    m_dwCode = usiInitLibrary(0);
    if (m_dwCode != 0)
        return;
    m_bUi = true;
    AfxSetResourceHandle(usiGetLang());
}

CSetifaceUi::~CSetifaceUi() {
    if (m_bUi) {
        // The handle came from the UI library, so it is withdrawn before that library is released.
        AfxSetResourceHandle(nullptr);
        usiFreeLibrary();
    }
    if (m_bBase)
        basFreeLibrary();
}

WORD CSetifaceUi::ShownLanguage() {
    HINSTANCE hLang = usiGetLang();
    if (hLang == nullptr)
        return 0;
    char szPath[4096] = {};
    if (GetModuleFileNameA(hLang, szPath, sizeof szPath) == 0)
        return 0;
    return CLanguagePackages::LanguageOfModule(szPath);
}

namespace {

// A dialog whose caller was stopped may still be open when the caller unloads
// the module; its code then stays loaded until the process ends.
void KeepLoaded() {
    // The address of this function leads to the module's own file. RTLD_NOLOAD loads nothing new,
    // and RTLD_NODELETE keeps the loaded module from being unloaded.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&KeepLoaded), &info) != 0 && info.dli_fname != nullptr)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

DWORD RunSetifaceDialog(std::function<DWORD()> dialog) {
    // Shared, because after a cancelled call the body may still be running and write its result
    // when this function has returned.
    auto result = std::make_shared<DWORD>(ERROR_CANCELLED);
    auto body = [result, dialog = std::move(dialog)] {
        *result = AfxCatchCodes([&]() -> DWORD {
            try {
                CSetifaceUi ui;
                if (ui.InitError() != 0)
                    return ui.InitError();
                return dialog();
            } catch (const CCodeException&) {
                throw;
            } catch (const CMemoryException&) {
                throw;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                return ERROR_GEN_FAILURE;
            }
        });
    };
    try {
        const DWORD code = AfxCallOnUiThread(body);
        // A dialog that itself returns ERROR_CANCELLED delivers it in *result with code 0, so it
        // does not pin the module.
        if (code == ERROR_CANCELLED)
            KeepLoaded();
        return code != 0 ? code : *result;
    } catch (...) {
        return ERROR_GEN_FAILURE;
    }
}
