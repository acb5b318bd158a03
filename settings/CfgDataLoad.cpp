#include "CfgData.h"
#include "CfgLock.h"
#include "CfgNumber.h"
#include "SettingKeys.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <win32/Mbcs.h>
#include <win32/WinError.h>

namespace {
INT ReadInt(const SCfgKey& key) {
    return CCfgData::GetProfileInt(key.pszSection, key.pszName, key.nDefault);
}

void ReadText(const SCfgKey& key, LPSTR buffer, DWORD capacity) {
    CCfgData::GetProfileString(key.pszSection, key.pszName, buffer, capacity, key.pszDefault);
}

void LoadSwitch(CFP_SETTINGS& settings, const SCfgKey& key) {
    CfgSetBits(settings, key, ReadInt(key) != 0);
}

bool ReadUserValue(const SCfgKey& key, DWORD& value) {
    return basGetDWORDValue(HKEY_CURRENT_USER, key.pszName, &value) == ERROR_SUCCESS;
}

// A per-user value when it can be read, else the profile key that stands in for it.
void LoadUserSwitch(CFP_SETTINGS& settings, const SCfgKey& userKey, const SCfgKey& fallback) {
    DWORD dwValue = 0;
    const bool bOn = ReadUserValue(userKey, dwValue) ? dwValue != 0 : ReadInt(fallback) != 0;
    CfgSetBits(settings, userKey, bOn);
}

// "Automatic" sets nothing, "Ask" the ask bit, any other word the manual bit.
void LoadUpdateMode(CFP_SETTINGS& settings, const SCfgKey& key, DWORD dwAsk, DWORD dwManual) {
    char szMode[CFP_TEXT_SIZE];
    ReadText(key, szMode, sizeof(szMode));
    if (lstrcmpiA(szMode, CFP_MODE_AUTOMATIC) == 0) {
        return;
    }
    settings.dwFlags1 |= lstrcmpiA(szMode, CFP_MODE_ASK) == 0 ? dwAsk : dwManual;
}
} // namespace

DWORD CCfgData::Load() {
    using namespace CfgKeys;
    CFP_SETTINGS& s = m_settings;
    return AfxCatchCodes([&]() -> DWORD {
        CCfgLock lock(*this);
        if (!lock.Acquired()) {
            return CFP_E_LOCKED;
        }

        s.wEngine = LOWORD(static_cast<DWORD>(ReadInt(Engine)));
        ReadText(SMTPServer, s.szSMTPServer, sizeof(s.szSMTPServer));
        ReadText(SMTPFrom, s.szSMTPFrom, sizeof(s.szSMTPFrom));
        s.dwSMTPPort = static_cast<DWORD>(ReadInt(SMTPPort));
        ReadText(SMTPUserName, s.szSMTPUserName, sizeof(s.szSMTPUserName));
        ReadText(SMTPUserPassword, s.szSMTPUserPassword, sizeof(s.szSMTPUserPassword));
        LoadSwitch(s, SplashTestMemory);
        LoadUserSwitch(s, UserScrollResults, ShowSplash);
        LoadUserSwitch(s, UserShowSpecialTasks, ShowSpecialTasks);

        DWORD dwSounds = 0;
        if (ReadUserValue(UserDisableSounds, dwSounds) && dwSounds != 0) {
            CfgSetBits(s, UserDisableSounds, true);
        }

        LoadSwitch(s, CheckFloppies);
        LoadSwitch(s, CheckCDRom);
        LoadSwitch(s, CheckRemovables);
        LoadConfirm();
        ReadText(Exclude, s.szExclude, sizeof(s.szExclude));
        LoadSwitch(s, SkinUseLayeredWindows);
        LoadUpdateMode(s, VPSUpdate, CFP_F1_VPS_UPDATE_ASK, CFP_F1_VPS_UPDATE_MANUAL);
        LoadUpdateMode(s, ProgramUpdate, CFP_F1_PROGRAM_UPDATE_ASK, CFP_F1_PROGRAM_UPDATE_MANUAL);
        m_dwLoggingLevel = static_cast<DWORD>(ReadInt(LoggingLevel));
        ReadText(NetAlert, s.szNetAlert, sizeof(s.szNetAlert));

        if (m_pParams != nullptr && (m_pParams->dwFlags & CFP_FLAG_SIMPLE) != 0) {
            const DWORD dwReport = LoadReport();
            if (dwReport != 0) {
                AfxThrowCodeException(dwReport);
            }
        }

        char szText[CFP_TEXT_SIZE];
        ReadText(ProxySettings, szText, sizeof(szText));
        if (lstrcmpiA(szText, CFP_PROXY_AUTODETECT) == 0) {
            s.dwFlags1 |= CFP_F1_PROXY_AUTODETECT;
        } else if (lstrcmpiA(szText, CFP_PROXY_HTTP) == 0) {
            s.dwFlags1 |= CFP_F1_PROXY_HTTP;
        }
        ReadText(ProxyAddress, s.szProxyAddress, sizeof(s.szProxyAddress));
        ReadText(ProxyPort, szText, sizeof(szText));
        s.dwProxyPort = CfgLeadingNumber(szText);
        s.dwMaximumSendSize = static_cast<DWORD>(ReadInt(MaximumSendSize));
        LoadSwitch(s, UseRAS);
        LoadSwitch(s, AssumeAlwaysConnected);
        LoadSwitch(s, EnableSkins);
        LoadSwitch(s, InfectionExitApp);
        LoadSwitch(s, ShowResults);

        const INT nAutoDelete = ReadInt(AutoDelete);
        if (nAutoDelete == CFP_AUTO_DELETE_OFF) {
            s.nAutoDelete = 0;
        } else {
            s.nAutoDelete = nAutoDelete;
            CfgSetBits(s, AutoDelete, true);
        }
        return CFP_OK;
    });
}

DWORD CCfgData::LoadConfirm() {
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        char szName[16];
        CfgConfirmValueName(i, szName, sizeof(szName));
        DWORD dwValue = 0;
        // Only presence counts: an absent value means the question is asked.
        if (basGetDWORDValue(HKEY_CURRENT_USER, szName, &dwValue) != ERROR_SUCCESS) {
            m_settings.dwConfirm |= 1u << i;
        }
    }
    return 0;
}
