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

// A number in the key's form: "%u" for unsigned keys, "%d" for the others.
void SaveNumber(const SCfgKey& key, DWORD value) {
    if (key.eForm == ECfgForm::Unsigned) {
        WriteUnsigned(key, value);
    } else {
        WriteNumber(key, static_cast<INT>(value));
    }
}

// 1 or 0, or for a key kept as its bits the masked bits themselves.
void SaveSwitch(const CFP_SETTINGS& settings, const SCfgKey& key) {
    if (key.eForm == ECfgForm::MaskedBits) {
        WriteUnsigned(key, *CfgWordOf(settings, key) & key.dwMask);
    } else {
        WriteNumber(key, CfgIsSet(settings, key) ? 1 : 0);
    }
}

void SaveChoice(const CFP_SETTINGS& settings, const SCfgKey& key) {
    WriteText(key, CfgChoiceWord(*key.pChoices, *CfgWordOf(settings, key) & key.dwMask));
}

DWORD StoreUserSwitch(const CFP_SETTINGS& settings, const SCfgKey& key) {
    return basStoreDWORDValue(HKEY_CURRENT_USER, key.pszName, CfgIsSet(settings, key) ? 1u : 0u);
}
} // namespace

DWORD CCfgData::Save() {
    using namespace CfgKeys;
    const CFP_SETTINGS& s = m_settings;
    CCfgLock lock(*this);
    if (!lock.Acquired()) {
        return CFP_E_LOCKED;
    }

    SaveNumber(Engine, s.wEngine);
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
    SaveSwitch(s, SkinUseLayeredWindows);
    SaveChoice(s, VPSUpdate);
    SaveChoice(s, ProgramUpdate);

    const DWORD dwConfirm = SaveConfirm();
    if (dwConfirm != 0) {
        lock.Release();
        AfxThrowCodeException(dwConfirm);
    }

    SaveNumber(LoggingLevel, m_dwLoggingLevel);
    WriteText(NetAlert, s.szNetAlert);
    const DWORD dwResult = StoreUserSwitch(s, UserDisableSounds);
    SaveChoice(s, ProxySettings);
    WriteText(ProxyAddress, s.szProxyAddress);
    SaveNumber(ProxyPort, s.dwProxyPort);

    if (m_pParams != nullptr && (m_pParams->dwFlags & CFP_FLAG_SIMPLE) != 0) {
        const DWORD dwReport = SaveReport();
        if (dwReport != 0) {
            lock.Release();
            AfxThrowCodeException(dwReport);
        }
    }
    lock.Release();

    SaveNumber(MaximumSendSize, s.dwMaximumSendSize);
    SaveSwitch(s, UseRAS);
    SaveSwitch(s, AssumeAlwaysConnected);
    SaveSwitch(s, EnableSkins);
    SaveSwitch(s, InfectionExitApp);
    SaveSwitch(s, ShowResults);
    WriteNumber(AutoDelete, CfgIsSet(s, AutoDelete) ? s.nAutoDelete : AutoDelete.nDefault);
    WriteText(SMTPServer, s.szSMTPServer);
    WriteText(SMTPFrom, s.szSMTPFrom);
    SaveNumber(SMTPPort, s.dwSMTPPort);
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
