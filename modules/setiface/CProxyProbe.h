// The proxy dialog's connection test: one HEAD request for the test address
// through the chosen proxy (an HTTP or SOCKS4 proxy at an address and port,
// or for an automatic proxy the one the desktop's environment names in
// http_proxy, https_proxy, all_proxy and no_proxy), with libcurl. Only http
// and https addresses are tried and redirects are not followed, so the
// profile's test address cannot make the test read a local file. The
// connection may take kConnectTimeoutMs, the whole request kTotalTimeoutMs;
// setting the abort flag ends it within about a second.
#pragma once

#include "CProxySettings.h"

#include <atomic>
#include <string>

struct SProxyProbeResult {
    enum class EOutcome {
        Reached,   // an answer came back through the proxy (nStatus)
        Refused,   // the proxy answered itself instead (nStatus: 407, or a failed CONNECT)
        Failed,    // no answer: detail says why
        NoAddress, // a proxy given by hand without an address
        BadPort,   // ... or with a port outside 1 to 65535
        BadTarget, // the test address is not an http or https address
        Aborted,
    };
    EOutcome outcome = EOutcome::Failed;
    long nStatus = 0;
    std::string detail;
};

class CProxyProbe {
public:
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 10000;

    // What is wrong with the input before any connection (NoAddress,
    // BadPort, BadTarget), or Reached when it is fit to try.
    static SProxyProbeResult::EOutcome CheckInput(const SProxySettings& proxy,
                                                  const std::string& target);
    static SProxyProbeResult Run(const SProxySettings& proxy, const std::string& target,
                                 const std::atomic<bool>* pAbort = nullptr);
};
