#include "CfgData.h"
#include "CfgLock.h"
#include "SettingKeys.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <ui/Confirm.h>
#include <win32/WinError.h>

#include <cstdio>

namespace {
void WriteText(const SCfgKey& key, LPCSTR text) {
    CCfgData::WriteProfileString(key.pszSection, key.pszName, text);
}

void WriteNumber(const SCfgKey& key, INT value) {
    CCfgData::WriteProfileInt(key.pszSection, key.pszName, value);
}

void WriteUnsigned(const SCfgKey& key, DWORD value) {
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%u", value);
    WriteText(key, szText);
}

void SaveSwitch(const CFP_SETTINGS& settings, const SCfgKey& key) {
    WriteNumber(key, CfgIsSet(settings, key) ? 1 : 0);
}

DWORD StoreUserSwitch(const CFP_SETTINGS& settings, const SCfgKey& key) {
    return basStoreDWORDValue(HKEY_CURRENT_USER, key.pszName, CfgIsSet(settings, key) ? 1u : 0u);
}

LPCSTR UpdateModeWord(DWORD dwFlags, DWORD dwAsk, DWORD dwManual) {
    if ((dwFlags & (dwAsk | dwManual)) == 0) {
        return CFP_MODE_AUTOMATIC;
    }
    return (dwFlags & (dwAsk | dwManual)) == dwAsk ? CFP_MODE_ASK : CFP_MODE_MANUAL;
}
} // namespace

DWORD CCfgData::Save() {
    using namespace CfgKeys;
    const CFP_SETTINGS& s = m_settings;
    CCfgLock lock(*this);
    if (!lock.Acquired()) {
        return CFP_E_LOCKED;
    }

    WriteUnsigned(Engine, s.wEngine);
    SaveSwitch(s, SplashTestMemory);
    SaveSwitch(s, CheckFloppies);
    SaveSwitch(s, CheckCDRom);
    SaveSwitch(s, CheckRemovables);
    // Only the profile key: a per-user ShowSpecialTasks stays as it is.
    SaveSwitch(s, ShowSpecialTasks);
    // Only the per-user value; ShowSplash is a fallback that is never written.
    StoreUserSwitch(s, UserScrollResults);
    WriteText(Exclude, s.szExclude);
    // The masked bit itself is stored, so "512" when set.
    WriteUnsigned(SkinUseLayeredWindows, s.dwFlags3 & CFP_F3_SKIN_USE_LAYERED_WINDOWS);
    WriteText(VPSUpdate,
              UpdateModeWord(s.dwFlags1, CFP_F1_VPS_UPDATE_ASK, CFP_F1_VPS_UPDATE_MANUAL));
    WriteText(ProgramUpdate,
              UpdateModeWord(s.dwFlags1, CFP_F1_PROGRAM_UPDATE_ASK, CFP_F1_PROGRAM_UPDATE_MANUAL));

    const DWORD dwConfirm = SaveConfirm();
    if (dwConfirm != 0) {
        lock.Release();
        AfxThrowCodeException(dwConfirm);
    }

    WriteUnsigned(LoggingLevel, m_dwLoggingLevel);
    WriteText(NetAlert, s.szNetAlert);
    const DWORD dwResult = StoreUserSwitch(s, UserDisableSounds);
    if ((s.dwFlags1 & CFP_F1_PROXY_AUTODETECT) != 0) {
        WriteText(ProxySettings, CFP_PROXY_AUTODETECT);
    } else if ((s.dwFlags1 & CFP_F1_PROXY_HTTP) != 0) {
        WriteText(ProxySettings, CFP_PROXY_HTTP);
    } else {
        WriteText(ProxySettings, CFP_PROXY_SOCKS4);
    }
    WriteText(ProxyAddress, s.szProxyAddress);
    WriteNumber(ProxyPort, static_cast<INT>(s.dwProxyPort));

    if (m_pParams != nullptr && (m_pParams->dwFlags & CFP_FLAG_SIMPLE) != 0) {
        const DWORD dwReport = SaveReport();
        if (dwReport != 0) {
            lock.Release();
            AfxThrowCodeException(dwReport);
        }
    }
    lock.Release();

    WriteNumber(MaximumSendSize, static_cast<INT>(s.dwMaximumSendSize));
    SaveSwitch(s, UseRAS);
    SaveSwitch(s, AssumeAlwaysConnected);
    SaveSwitch(s, EnableSkins);
    SaveSwitch(s, InfectionExitApp);
    SaveSwitch(s, ShowResults);
    WriteNumber(AutoDelete, CfgIsSet(s, AutoDelete) ? s.nAutoDelete : CFP_AUTO_DELETE_OFF);
    WriteText(SMTPServer, s.szSMTPServer);
    WriteText(SMTPFrom, s.szSMTPFrom);
    WriteNumber(SMTPPort, static_cast<INT>(s.dwSMTPPort));
    WriteText(SMTPUserName, s.szSMTPUserName);
    WriteText(SMTPUserPassword, s.szSMTPUserPassword);
    return dwResult;
}

DWORD CCfgData::SaveConfirm() {
    DWORD dwResult = 0;
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        char szName[16];
        CfgConfirmValueName(i, szName, sizeof(szName));
        DWORD dwCode;
        if ((m_settings.dwConfirm & (1u << i)) != 0) {
            dwCode = basDeleteValue(HKEY_CURRENT_USER, szName);
            if (dwCode == ERROR_FILE_NOT_FOUND) {
                dwCode = 0;
            }
        } else {
            dwCode = basStoreDWORDValue(HKEY_CURRENT_USER, szName, g_uiConfirm[i].dwOffValue);
        }
        if (dwCode != 0) {
            dwResult = dwCode;
        }
    }
    return dwResult;
}
