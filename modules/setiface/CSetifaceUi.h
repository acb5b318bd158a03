// What a dialog of the setup interface needs while it runs on the UI thread:
// this module's own context, the base and UI libraries brought up for the
// length of the dialog (both are counted, so a front end that has them up
// keeps them) and the language module as the resource module, so templates
// and strings come from the language the interface is shown in.
#pragma once

#include <framework/ModuleState.h>
#include <win32/WinTypes.h>

#include <functional>

class CSetifaceUi {
public:
    CSetifaceUi();
    ~CSetifaceUi();
    CSetifaceUi(const CSetifaceUi&) = delete;
    CSetifaceUi& operator=(const CSetifaceUi&) = delete;

    // 0 when the libraries are up, else the code of the one that failed.
    DWORD InitError() const { return m_dwCode; }
    // The language of the language module in use (0 when it cannot be told).
    static WORD ShownLanguage();

private:
    CModuleContextGuard m_context;
    DWORD m_dwCode = 0;
    bool m_bBase = false;
    bool m_bUi = false;
};

// Runs dialog on the UI thread inside a CSetifaceUi and waits for it; the
// code dialog returns, the session's code when the libraries could not be
// brought up, ERROR_CANCELLED when the calling thread was stopped first, 8
// when memory ran out and ERROR_GEN_FAILURE for any other exception. Nothing
// is thrown. After ERROR_CANCELLED the dialog may still be open, so the module
// then stays loaded until the process ends, whoever frees it.
DWORD RunSetifaceDialog(std::function<DWORD()> dialog);
