/*
 * Moves the proxy settings between the profile and SProxySettings, taking sections, names and mode
 * words from the same key table in both directions, so that what is saved is recognised when it is
 * loaded.
 */
#include "CProxySettings.h"

#include <SettingKeys.h>

#include <base/kivBase.h>
#include <win32/Mbcs.h>
#include <win32/NumberText.h>

#include <cstdio>
#include <vector>

namespace {

std::string ReadText(const SCfgKey& key, DWORD capacity) {
    std::vector<char> buffer(capacity, '\0');
    basGetProfileStringA(key.pszSection, key.pszName, key.pszDefault, buffer.data(), capacity);
    return buffer.data();
}

// The words of the proxy choice, from the key table.
LPCSTR ProxyWord(DWORD dwBits) {
    return CfgChoiceWord(*CfgKeys::ProxySettings.pChoices, dwBits);
}

} // namespace

SProxySettings LoadProxySettings() {
    SProxySettings s;
    const std::string mode = ReadText(CfgKeys::ProxySettings, CFP_TEXT_SIZE);
    s.bAutodetect = lstrcmpiA(mode.c_str(), ProxyWord(CFP_F1_PROXY_AUTODETECT)) == 0;
    // bHttp stays false for an automatic proxy; a word that matches neither choice leaves both
    // flags false, which means SOCKS4.
    s.bHttp = !s.bAutodetect && lstrcmpiA(mode.c_str(), ProxyWord(CFP_F1_PROXY_HTTP)) == 0;
    s.address = ReadText(CfgKeys::ProxyAddress, CFP_TEXT_SIZE);
    s.dwPort = numtext::LeadingNumber(ReadText(CfgKeys::ProxyPort, CFP_TEXT_SIZE));
    return s;
}

DWORD SaveProxySettings(const SProxySettings& s) {
    const SCfgKey& mode = CfgKeys::ProxySettings;
    if (s.bAutodetect)
        return basWriteProfileStringA(mode.pszSection, mode.pszName,
                                      ProxyWord(CFP_F1_PROXY_AUTODETECT));
    // From here all three writes are tried even when one fails, and the first failure is returned:
    // codes 0, 5 and 0 give 5.
    DWORD code = basWriteProfileStringA(mode.pszSection, mode.pszName,
                                        s.bHttp ? ProxyWord(CFP_F1_PROXY_HTTP) : ProxyWord(0));
    char szAddress[CFP_TEXT_SIZE];
    // A longer address is cut to fit the buffer with its terminating null.
    lstrcpynA(szAddress, s.address.c_str(), sizeof szAddress);
    const DWORD address = basWriteProfileStringA(CfgKeys::ProxyAddress.pszSection,
                                                 CfgKeys::ProxyAddress.pszName, szAddress);
    char szPort[16];
    // 8080 is written as "8080", while a value above 2147483647 comes out negative: 4294967295
    // becomes "-1". The longest such text has 11 characters, so the buffer holds it.
    std::snprintf(szPort, sizeof szPort, "%d", static_cast<INT>(s.dwPort));
    const DWORD port =
        basWriteProfileStringA(CfgKeys::ProxyPort.pszSection, CfgKeys::ProxyPort.pszName, szPort);
    if (code == 0)
        code = address;
    if (code == 0)
        code = port;
    return code;
}

std::string ProxyTestUrl() {
    char szUrl[2048];
    basGetProfileStringA(SETIFACE_PROXY_TEST_SECTION, SETIFACE_PROXY_TEST_KEY,
                         SETIFACE_PROXY_TEST_DEFAULT, szUrl, sizeof szUrl);
    return szUrl;
}
