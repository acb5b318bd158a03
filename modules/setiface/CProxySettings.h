// The proxy through which the product reaches the internet, as the profile
// keeps it: Common / ProxySettings ("Autodetect", "HTTP" or "Socks4"),
// ProxyAddress and ProxyPort. Read and written by the rules of the settings
// record and its proxy page, from the same key table: "Autodetect" in any
// letter case means found automatically, "HTTP" an HTTP proxy, any other word
// a SOCKS4 proxy; the address is kept as typed (at most 259 bytes); the port
// is the leading decimal number of its text, written back as a signed number.
// An automatic proxy keeps the address and port that were stored.
#pragma once

#include <win32/WinTypes.h>

#include <string>

struct SProxySettings {
    bool bAutodetect = true;
    bool bHttp = false; // the type of a proxy given by hand: HTTP, else SOCKS4
    std::string address;
    DWORD dwPort = 0;
};

SProxySettings LoadProxySettings();
// 0, or the code of the first write that failed.
DWORD SaveProxySettings(const SProxySettings& settings);

// The address the connection test tries to reach: Common / ProxyTestURL, by
// default "http://www.example.com/".
#define SETIFACE_PROXY_TEST_SECTION "Common"
#define SETIFACE_PROXY_TEST_KEY "ProxyTestURL"
#define SETIFACE_PROXY_TEST_DEFAULT "http://www.example.com/"
std::string ProxyTestUrl();
