#include "CfgData.h"
#include "CfgLock.h"
#include "CfgNumber.h"
#include "LoadedValues.h"
#include "SettingKeys.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <win32/MbcsText.h>
#include <win32/WinError.h>

#include <memory>
#include <string_view>

namespace {
// Reads the values of the record. Every value Save writes comes from the one
// read of it that Load keeps for the merge at Save (LoadedValues.h), so that
// what Save compares with is exactly what the dialog shows; the stand-ins
// that Save never writes (the profile's ShowSplash, the per-user
// ShowSpecialTasks) are read from the stores.
class CReader {
public:
    explicit CReader(const CLoadedValues& loaded) : m_loaded(loaded) {}

    INT Int(const SCfgKey& key) const {
        if (const SLoadedText* pLoaded = m_loaded.FindText(key)) {
            return pLoaded->stored ? CfgProfileNumber(*pLoaded->stored) : key.nDefault;
        }
        return CCfgData::GetProfileInt(key.pszSection, key.pszName, key.nDefault);
    }

    // Cut to capacity as the profile cuts a text, never in a character.
    void Text(const SCfgKey& key, LPSTR buffer, DWORD capacity) const {
        if (const SLoadedText* pLoaded = m_loaded.FindText(key)) {
            mbcs::CopyCut(pLoaded->stored ? std::string_view(*pLoaded->stored)
                                          : std::string_view(key.pszDefault),
                          buffer, capacity);
            return;
        }
        CCfgData::GetProfileString(key.pszSection, key.pszName, buffer, capacity, key.pszDefault);
    }

    // A number kept as text: its leading decimal digits.
    DWORD NumberText(const SCfgKey& key) const {
        char szText[CFP_TEXT_SIZE];
        Text(key, szText, sizeof(szText));
        return CfgLeadingNumber(szText);
    }

    bool User(const SCfgKey& key, DWORD& value) const {
        if (const SLoadedNumber* pLoaded = m_loaded.FindNumber(key)) {
            value = pLoaded->dwValue;
            return pLoaded->dwResult == ERROR_SUCCESS;
        }
        return basGetDWORDValue(HKEY_CURRENT_USER, key.pszName, &value) == ERROR_SUCCESS;
    }

    void Switch(CFP_SETTINGS& settings, const SCfgKey& key) const {
        CfgSetBits(settings, key, Int(key) != 0);
    }

    // The bits of the key's word; a word that is not one of the key's sets the
    // bits the key gives for any other word.
    void Choice(CFP_SETTINGS& settings, const SCfgKey& key) const {
        char szWord[CFP_TEXT_SIZE];
        Text(key, szWord, sizeof(szWord));
        *CfgWordOf(settings, key) |= CfgChoiceBits(*key.pChoices, szWord);
    }

    // A per-user value when it can be read, else the profile key that stands in for it.
    void UserSwitch(CFP_SETTINGS& settings, const SCfgKey& userKey, const SCfgKey& fallback) const {
        DWORD dwValue = 0;
        const bool bOn = User(userKey, dwValue) ? dwValue != 0 : Int(fallback) != 0;
        CfgSetBits(settings, userKey, bOn);
    }

private:
    const CLoadedValues& m_loaded;
};
} // namespace

DWORD CCfgData::Load() {
    using namespace CfgKeys;
    CFP_SETTINGS& s = m_settings;
    const DWORD dwResult = AfxCatchCodes([&]() -> DWORD {
        CCfgLock lock(*this);
        if (!lock.Acquired()) {
            return CFP_E_LOCKED;
        }
        m_pLoaded = std::make_unique<CLoadedValues>();
        m_pLoaded->ReadStores();
        const CReader read(*m_pLoaded);

        s.wEngine = LOWORD(static_cast<DWORD>(read.Int(Engine)));
        read.Text(SMTPServer, s.szSMTPServer, sizeof(s.szSMTPServer));
        read.Text(SMTPFrom, s.szSMTPFrom, sizeof(s.szSMTPFrom));
        s.dwSMTPPort = static_cast<DWORD>(read.Int(SMTPPort));
        read.Text(SMTPUserName, s.szSMTPUserName, sizeof(s.szSMTPUserName));
        read.Text(SMTPUserPassword, s.szSMTPUserPassword, sizeof(s.szSMTPUserPassword));
        read.Switch(s, SplashTestMemory);
        read.UserSwitch(s, UserScrollResults, ShowSplash);
        read.UserSwitch(s, UserShowSpecialTasks, ShowSpecialTasks);

        DWORD dwSounds = 0;
        if (read.User(UserDisableSounds, dwSounds) && dwSounds != 0) {
            CfgSetBits(s, UserDisableSounds, true);
        }

        read.Switch(s, CheckFloppies);
        read.Switch(s, CheckCDRom);
        read.Switch(s, CheckRemovables);
        LoadConfirm();
        read.Text(Exclude, s.szExclude, sizeof(s.szExclude));
        read.Switch(s, SkinUseLayeredWindows);
        read.Choice(s, VPSUpdate);
        read.Choice(s, ProgramUpdate);
        m_dwLoggingLevel = static_cast<DWORD>(read.Int(LoggingLevel));
        read.Text(NetAlert, s.szNetAlert, sizeof(s.szNetAlert));

        if (m_pParams != nullptr && (m_pParams->dwFlags & CFP_FLAG_SIMPLE) != 0) {
            const DWORD dwReport = LoadReport();
            if (dwReport != 0) {
                AfxThrowCodeException(dwReport);
            }
        }

        read.Choice(s, ProxySettings);
        read.Text(ProxyAddress, s.szProxyAddress, sizeof(s.szProxyAddress));
        s.dwProxyPort = read.NumberText(ProxyPort);
        s.dwMaximumSendSize = static_cast<DWORD>(read.Int(MaximumSendSize));
        read.Switch(s, UseRAS);
        read.Switch(s, AssumeAlwaysConnected);
        read.Switch(s, EnableSkins);
        read.Switch(s, InfectionExitApp);
        read.Switch(s, ShowResults);

        // The default is the switch off; any other number is in force.
        const INT nAutoDelete = read.Int(AutoDelete);
        if (nAutoDelete == AutoDelete.nDefault) {
            s.nAutoDelete = 0;
        } else {
            s.nAutoDelete = nAutoDelete;
            CfgSetBits(s, AutoDelete, true);
        }
        // What Save writes for each value from the record as loaded.
        m_pLoaded->KeepWritten({s, m_dwLoggingLevel});
        return CFP_OK;
    });
    if (dwResult != CFP_OK) {
        m_pLoaded.reset();
    }
    return dwResult;
}

DWORD CCfgData::LoadConfirm() {
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        char szName[16];
        CfgConfirmValueName(i, szName, sizeof(szName));
        DWORD dwValue = 0;
        // Only presence counts: an absent value means the question is asked.
        // During Load, from the read that Save merges with.
        const DWORD dwRead = m_pLoaded ? m_pLoaded->Confirm(i).dwResult
                                       : basGetDWORDValue(HKEY_CURRENT_USER, szName, &dwValue);
        if (dwRead != ERROR_SUCCESS) {
            m_settings.dwConfirm |= 1u << i;
        }
    }
    return 0;
}
