// The four procedures of the setup interface, with C linkage; nothing else is
// exported (setiface.map). No exception leaves them.
#include "CPackagesDialog.h"
#include "CProxyDialog.h"
#include "CSetifaceUi.h"
#include "CSetupState.h"

#include <setiface/setiface.h>

#include <framework/Exceptions.h>
#include <framework/Wnd.h>
#include <win32/WinError.h>

#include <memory>

// C linkage keeps the plain names, by which the product looks the procedures up.
#define SETIFACE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The read of the state file behind both getters: the values are filled in
// every case, the result says whether the file had them.
DWORD ReadState(std::initializer_list<std::pair<const char*, DWORD*>> values) {
    CSetupState state;
    // state lives outside the guarded call, so Get can still fill the outputs with 0 when Read
    // fails.
    DWORD code = AfxCatchCodes([&] { return state.Read(); });
    for (const auto& [name, pValue] : values) {
        bool valid = false;
        *pValue = state.Get(name, &valid);
        // The code of the read comes first: a missing file stays ERROR_FILE_NOT_FOUND, while a
        // file that was read but lacks one of the values gives ERROR_INVALID_DATA.
        if (code == 0 && !valid)
            code = ERROR_INVALID_DATA;
    }
    return code;
}

} // namespace

SETIFACE_EXPORT DWORD setifaceChangePackages(HWND hWndParent, DWORD, DWORD, DWORD* pdwChanges) {
    if (pdwChanges != nullptr)
        *pdwChanges = 0;
    // Shared with the dialog's function, which may still be running on the UI thread when a
    // stopped caller returns; a reference to a local would dangle then.
    auto changes = std::make_shared<DWORD>(0);
    const DWORD code = RunSetifaceDialog([hWndParent, changes]() -> DWORD {
        CPackagesDialog dlg(CWnd::FromHandle(hWndParent), CSetifaceUi::ShownLanguage());
        const INT_PTR result = dlg.DoModal();
        *changes = dlg.Changes();
        // -1 means that the dialog was not shown. Closing it by OK or Cancel gives 0.
        return result == -1 ? (GetLastError() ? GetLastError() : ERROR_GEN_FAILURE) : 0;
    });
    // After ERROR_CANCELLED the dialog may still be writing the count, so it is not read and the
    // output stays 0.
    if (pdwChanges != nullptr && code != ERROR_CANCELLED)
        *pdwChanges = *changes;
    return code;
}

SETIFACE_EXPORT DWORD setifaceGetLastCheckTime(DWORD, DWORD* pdwTime) {
    if (pdwTime == nullptr)
        return ERROR_INVALID_PARAMETER;
    return ReadState({{"LastCheck", pdwTime}});
}

SETIFACE_EXPORT DWORD setifaceGetPartVersions(DWORD, DWORD, DWORD* pdwServer, DWORD* pdwInstalled) {
    // Locals let either pointer be null: the other output is still filled, though the result is
    // ERROR_INVALID_PARAMETER.
    DWORD dwServer = 0;
    DWORD dwInstalled = 0;
    const DWORD code =
        ReadState({{"ServerVersion", &dwServer}, {"InstalledVersion", &dwInstalled}});
    if (pdwServer != nullptr)
        *pdwServer = dwServer;
    if (pdwInstalled != nullptr)
        *pdwInstalled = dwInstalled;
    return pdwServer == nullptr || pdwInstalled == nullptr ? ERROR_INVALID_PARAMETER : code;
}

SETIFACE_EXPORT DWORD setifaceSetProxyDialog(HWND hWndParent, DWORD) {
    return RunSetifaceDialog([hWndParent]() -> DWORD {
        CProxyDialog dlg(CWnd::FromHandle(hWndParent));
        const INT_PTR result = dlg.DoModal();
        return result == -1 ? (GetLastError() ? GetLastError() : ERROR_GEN_FAILURE) : 0;
    });
}
