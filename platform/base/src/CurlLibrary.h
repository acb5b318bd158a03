// libcurl, loaded when the first mail is sent rather than with the base
// library: it brings TLS, Kerberos, LDAP and some twenty more libraries,
// whose loading and relocation every process of the product would otherwise
// pay when it starts, though few of them ever send a mail.
#pragma once

#include <curl/curl.h>

namespace kivbase {

struct SCurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* curl);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// The library, loaded and initialised on the first call and kept for the
// life of the process; null when it cannot be loaded.
const SCurlLibrary* CurlLibrary();

} // namespace kivbase
