/*
 * Decides from the text of the server setting alone, with no name lookup, whether a login may
 * travel unencrypted. SmtpNeedsTls asks IsLoopbackServer, which tries the name localhost, then an
 * IPv4 and an IPv6 address. Text that is none of these counts as a remote server, so doubt leads
 * to TLS.
 */
#include "SmtpTlsRule.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

namespace kivbase {

namespace {

bool IsLoopbackIPv4(const in_addr& address) {
    return (ntohl(address.s_addr) >> 24) == 127;
}

// Only a is lowered, so b must already be in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        if (c != b[i])
            return false;
    }
    return true;
}

} // namespace

bool IsLoopbackServer(std::string_view server) {
    if (server.size() >= 2 && server.front() == '[' && server.back() == ']')
        server = server.substr(1, server.size() - 2);
    if (server.empty() || server.size() > INET6_ADDRSTRLEN)
        return false;
    // A name with its root dot is the same name.
    const std::string_view name =
        server.back() == '.' ? server.substr(0, server.size() - 1) : server;
    if (EqualsNoCase(name, "localhost"))
        return true;
    const std::string text(server);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return IsLoopbackIPv4(v4);
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        in_addr mapped{};
        std::memcpy(&mapped, &v6.s6_addr[12], sizeof mapped);
        return IsLoopbackIPv4(mapped);
    }
    return false;
}

bool SmtpNeedsTls(std::string_view server, std::string_view user) {
    return !user.empty() && !IsLoopbackServer(server);
}

} // namespace kivbase
