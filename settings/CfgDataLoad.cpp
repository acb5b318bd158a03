#include "CfgData.h"
#include "CfgLock.h"
#include "CfgNumber.h"
#include "LoadedValues.h"
#include "SettingKeys.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <win32/WinError.h>

#include <memory>

namespace {
INT ReadInt(const SCfgKey& key) {
    return CCfgData::GetProfileInt(key.pszSection, key.pszName, key.nDefault);
}

void ReadText(const SCfgKey& key, LPSTR buffer, DWORD capacity) {
    CCfgData::GetProfileString(key.pszSection, key.pszName, buffer, capacity, key.pszDefault);
}

// A number kept as text: its leading decimal digits.
DWORD ReadNumberText(const SCfgKey& key) {
    char szText[CFP_TEXT_SIZE];
    ReadText(key, szText, sizeof(szText));
    return CfgLeadingNumber(szText);
}

void LoadSwitch(CFP_SETTINGS& settings, const SCfgKey& key) {
    CfgSetBits(settings, key, ReadInt(key) != 0);
}

// The bits of the key's word; a word that is not one of the key's sets the
// bits the key gives for any other word.
void LoadChoice(CFP_SETTINGS& settings, const SCfgKey& key) {
    char szWord[CFP_TEXT_SIZE];
    ReadText(key, szWord, sizeof(szWord));
    *CfgWordOf(settings, key) |= CfgChoiceBits(*key.pChoices, szWord);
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
} // namespace

DWORD CCfgData::Load() {
    using namespace CfgKeys;
    CFP_SETTINGS& s = m_settings;
    return AfxCatchCodes([&]() -> DWORD {
        CCfgLock lock(*this);
        if (!lock.Acquired()) {
            return CFP_E_LOCKED;
        }
        // What the stores hold, read before the record is filled from them,
        // for the merge at Save.
        auto pLoaded = std::make_unique<CLoadedValues>();
        pLoaded->ReadStores();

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
        LoadChoice(s, VPSUpdate);
        LoadChoice(s, ProgramUpdate);
        m_dwLoggingLevel = static_cast<DWORD>(ReadInt(LoggingLevel));
        ReadText(NetAlert, s.szNetAlert, sizeof(s.szNetAlert));

        if (m_pParams != nullptr && (m_pParams->dwFlags & CFP_FLAG_SIMPLE) != 0) {
            const DWORD dwReport = LoadReport();
            if (dwReport != 0) {
                AfxThrowCodeException(dwReport);
            }
        }

        LoadChoice(s, ProxySettings);
        ReadText(ProxyAddress, s.szProxyAddress, sizeof(s.szProxyAddress));
        s.dwProxyPort = ReadNumberText(ProxyPort);
        s.dwMaximumSendSize = static_cast<DWORD>(ReadInt(MaximumSendSize));
        LoadSwitch(s, UseRAS);
        LoadSwitch(s, AssumeAlwaysConnected);
        LoadSwitch(s, EnableSkins);
        LoadSwitch(s, InfectionExitApp);
        LoadSwitch(s, ShowResults);

        // The default is the switch off; any other number is in force.
        const INT nAutoDelete = ReadInt(AutoDelete);
        if (nAutoDelete == AutoDelete.nDefault) {
            s.nAutoDelete = 0;
        } else {
            s.nAutoDelete = nAutoDelete;
            CfgSetBits(s, AutoDelete, true);
        }
        pLoaded->KeepWritten({s, m_dwLoggingLevel});
        m_pLoaded = std::move(pLoaded);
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
