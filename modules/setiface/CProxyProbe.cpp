/*
 * Judges the input first and then makes one request with libcurl, turning curl's result code and
 * two HTTP status codes into an outcome. Run repeats the check of CheckInput, so it can be called
 * without it. Run blocks until the request ends, so a caller with a window needs a worker thread
 * for it; the abort flag reaches the request through the progress callback.
 */
#include "CProxyProbe.h"

#include <curl/curl.h>

#include <mutex>
#include <strings.h>

namespace {

using EOutcome = SProxyProbeResult::EOutcome;

bool IsWebAddress(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 ||
           strncasecmp(url.c_str(), "https://", 8) == 0;
}

int OnProgress(void* pAbort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abort = static_cast<const std::atomic<bool>*>(pAbort);
    // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK; without a flag the request
    // runs until it ends or times out.
    return abort != nullptr && abort->load() ? 1 : 0;
}

// The body of a HEAD answer is empty; anything a server sends anyway is
// dropped.
size_t Discard(char*, size_t size, size_t count, void*) {
    // A count other than the one handed over would make curl fail the transfer.
    return size * count;
}

} // namespace

EOutcome CProxyProbe::CheckInput(const SProxySettings& proxy, const std::string& target) {
    if (!IsWebAddress(target))
        return EOutcome::BadTarget;
    // An address of blanks and tabs alone counts as none. An automatic proxy skips this check and
    // the port check, since Run does not use its address and port.
    if (!proxy.bAutodetect && proxy.address.find_first_not_of(" \t") == std::string::npos)
        return EOutcome::NoAddress;
    if (!proxy.bAutodetect && (proxy.dwPort == 0 || proxy.dwPort > 65535))
        return EOutcome::BadPort;
    return EOutcome::Reached;
}

SProxyProbeResult CProxyProbe::Run(const SProxySettings& proxy, const std::string& target,
                                   const std::atomic<bool>* pAbort) {
    SProxyProbeResult result;
    result.outcome = CheckInput(proxy, target);
    if (result.outcome != EOutcome::Reached)
        return result;
    result.outcome = EOutcome::Failed;
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.detail = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
        return result;
    }
    char szError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // Keeps curl from using signals, for instance to time out name lookups, which does not suit a
    // program with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, szError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    // curl calls the progress callback only while NOPROGRESS is off, so without this line the
    // abort flag would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(pAbort));
    if (!proxy.bAutodetect) {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.address.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(proxy.dwPort));
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE,
                         static_cast<long>(proxy.bHttp ? CURLPROXY_HTTP : CURLPROXY_SOCKS4));
        // The proxy given is tried for every address, whatever no_proxy says.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    }
    const CURLcode code = curl_easy_perform(curl);
    long nStatus = 0;
    long nConnectStatus = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &nStatus);
    curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &nConnectStatus);
    curl_easy_cleanup(curl);

    // A failed CONNECT is tested before success, because curl reports it as an error: for an https
    // target, a proxy's 403 gives nConnectStatus 403 and Refused. Plain http through an HTTP proxy
    // uses no CONNECT, so there a 407 arrives as the normal status with CURLE_OK. Another status,
    // such as 404, counts as Reached.
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = EOutcome::Aborted;
    } else if (nConnectStatus >= 300 || (code == CURLE_OK && nStatus == 407)) {
        result.outcome = EOutcome::Refused;
        result.nStatus = nConnectStatus >= 300 ? nConnectStatus : nStatus;
    } else if (code == CURLE_OK) {
        result.outcome = EOutcome::Reached;
        result.nStatus = nStatus;
    } else {
        result.outcome = EOutcome::Failed;
        // curl may leave the buffer empty; the general text for the code then stands in.
        result.detail = szError[0] != '\0' ? szError : curl_easy_strerror(code);
    }
    return result;
}
