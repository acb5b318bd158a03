/*
 * Shows the sound switch as a check box and hands further sound settings to the system's own
 * applet. OnInitDialog and Update carry one bit of the shared settings to the box and back, while
 * the button handler leaves those settings alone. The handler loads the applet library, talks to
 * it through its single entry point in a fixed order of messages, and reports a failure only after
 * the library is released.
 */
#include "Sounds.h"

#include <CfgData.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <ui/kivUInt.h>
#include <win32/Cpl.h>
#include <win32/Module.h>
#include <win32/WinError.h>

CSounds::CSounds(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcSounds, pParentWnd) {}

BOOL CSounds::OnInitDialog() {
    CCfgTab::OnInitDialog();
    if (m_pCfgData->m_pSettings->dwFlags1 & CFP_F1_DISABLE_SOUNDS)
        CheckDlgButton(IDC_SOUNDS_OFF, BST_CHECKED);
    return TRUE;
}

DWORD CSounds::Update() {
    // The reference makes the changes below land in the shared settings; only the one bit moves,
    // the other flags keep their values.
    DWORD& dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    if (IsDlgButtonChecked(IDC_SOUNDS_OFF) == BST_CHECKED)
        dwFlags1 |= CFP_F1_DISABLE_SOUNDS;
    else
        dwFlags1 &= ~CFP_F1_DISABLE_SOUNDS;
    return 0;
}

void CSounds::OnSoundSettings() {
    DWORD dwError = 0;
    HMODULE hApplet = LoadLibraryA("mmsys.cpl");
    if (hApplet == nullptr) {
        dwError = GetLastError();
    } else {
        auto pfnApplet =
            reinterpret_cast<APPLET_PROC>(basGetProcAddress(hApplet, CPL_APPLET_PROC_NAME));
        if (pfnApplet == nullptr) {
            dwError = GetLastError();
        } else {
            pfnApplet(nullptr, CPL_INIT, 0, 0);
            dwError = CFP_E_FAILED;
            const LONG nCount = pfnApplet(nullptr, CPL_GETCOUNT, 0, 0);
            // Applets are numbered from 0, so with a count of 4 the last one is number 3.
            const LPARAM nApplet = nCount - 1;
            // Room for either form; the applet's size field says which it wrote.
            NEWCPLINFOW info{};
            pfnApplet(nullptr, CPL_NEWINQUIRE, nApplet, reinterpret_cast<LPARAM>(&info));
            // If the applet leaves the zeroed record untouched, dwSize stays 0 and the module
            // handle is passed instead. lData lies ahead of the text fields, at the same offset in
            // both forms, so reading it through the wide one is right for either.
            const LPARAM lData =
                info.dwSize == sizeof(NEWCPLINFOW) || info.dwSize == sizeof(NEWCPLINFOA)
                    ? static_cast<LPARAM>(info.lData)
                    : reinterpret_cast<LPARAM>(hApplet);
            // An applet that refuses after telling the user why (its last
            // error ERROR_CANCELLED) needs no second message.
            SetLastError(0);
            // Zero means the applet handled the request. The last error was cleared just before,
            // so ERROR_CANCELLED cannot be left over from an earlier call.
            if (pfnApplet(GetSafeHwnd(), CPL_DBLCLK, nApplet, lData) == 0 ||
                GetLastError() == ERROR_CANCELLED)
                dwError = 0;
            pfnApplet(nullptr, CPL_EXIT, 0, 0);
        }
        FreeLibrary(hApplet);
    }
    if (dwError != 0)
        usiErrorMessage(1, dwError, IDS_ERR_SOUNDS, "", GetSafeHwnd(), -1);
}

BEGIN_MESSAGE_MAP(CSounds, CCfgPage)
ON_BN_CLICKED(IDC_SOUNDS_SETTINGS, &CSounds::OnSoundSettings)
END_MESSAGE_MAP()
