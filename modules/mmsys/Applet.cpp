// The sound applet "mmsys.cpl": one applet, the sound settings.
//
// It speaks the control-panel protocol as the target system's applet does
// (CPL_INIT, CPL_GETCOUNT, CPL_NEWINQUIRE in the narrow form, CPL_DBLCLK,
// CPL_EXIT). Where the target shows its own sound dialog, this one starts the
// desktop's sound settings (CSoundPrograms) and returns when the user has
// closed them. With none installed it tells the user so in a message box
// owned by the caller's window, in the language of the product that loaded
// it, and answers CPL_DBLCLK with a failure whose last error is
// ERROR_CANCELLED: the user has been told, so the caller need not say more.
#include "SoundPrograms.h"

#include <framework/MessageBox.h>
#include <framework/Messages.h>
#include <mmsys/MmsysResource.h>
#include <ui/kivUInt.h>
#include <win32/Cpl.h>
#include <win32/ResourceModule.h>
#include <win32/WinError.h>

#include <cstring>

namespace {

// A text of the product's language module (the UI library's), with "%1"
// replaced; the English text when there is none.
std::string Text(UINT nID, const char* pszEnglish, const std::string& arg = std::string()) {
    char buffer[1024] = {};
    HINSTANCE hLang = usiGetLang();
    std::string text = hLang != nullptr && LoadStringA(hLang, nID, buffer, sizeof buffer) > 0
                           ? std::string(buffer)
                           : std::string(pszEnglish);
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, arg);
    return text;
}

// The applet's data word, handed back with CPL_DBLCLK.
const LONG kSoundsData = 0x534E44; // "SND"

LONG Inquire(NEWCPLINFOA* pInfo) {
    if (pInfo == nullptr)
        return 1;
    std::memset(pInfo, 0, sizeof *pInfo);
    pInfo->dwSize = sizeof *pInfo;
    pInfo->lData = kSoundsData;
    std::strncpy(pInfo->szName, "Sound", sizeof pInfo->szName - 1);
    std::strncpy(pInfo->szInfo, "Opens the desktop's sound settings", sizeof pInfo->szInfo - 1);
    return 0;
}

LONG OpenSoundSettings(HWND hwndOwner) {
    const std::vector<CSoundPrograms::CCommand> list = CSoundPrograms::List();
    switch (CSoundPrograms::Run(list)) {
    case CSoundPrograms::kRan:
        return 0;
    case CSoundPrograms::kNoneInstalled: {
        std::string text = Text(IDS_MMSYS_NO_PROGRAM,
                                "No program for the sound settings is installed on this computer.");
        if (!list.empty())
            text += "\n\n" + Text(IDS_MMSYS_INSTALL_ONE, "Install one of these: %1.",
                                  CSoundPrograms::Names(list));
        MessageBoxA(hwndOwner, text.c_str(), Text(IDS_MMSYS_TITLE, "Sound").c_str(),
                    MB_OK | MB_ICONWARNING);
        SetLastError(ERROR_CANCELLED);
        return 1;
    }
    case CSoundPrograms::kFailed:
        break;
    }
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG CPlApplet(HWND hwndCPl, UINT uMsg,
                                                                 LPARAM lParam1, LPARAM lParam2) {
    try {
        switch (uMsg) {
        case CPL_INIT:
            return 1;
        case CPL_GETCOUNT:
            return 1;
        case CPL_NEWINQUIRE:
            return lParam1 == 0 ? Inquire(reinterpret_cast<NEWCPLINFOA*>(lParam2)) : 1;
        case CPL_DBLCLK:
            return lParam1 == 0 ? OpenSoundSettings(hwndCPl) : 1;
        case CPL_STOP:
        case CPL_EXIT:
            return 0;
        default:
            return 0;
        }
    } catch (...) {
        // Nothing crosses into the caller; a failed double click is a refusal.
        return 1;
    }
}
