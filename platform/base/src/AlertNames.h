// The forms of the names that alerts are sent to (basCheckAlertRecipient in
// NetAlert.h says what each one accepts).
#pragma once

#include <string_view>

namespace kivbase {

bool IsMailAddress(std::string_view address);
bool IsPrintQueueName(std::string_view name);
// A NetBIOS or DNS name of a computer on the LAN.
bool IsLanHostName(std::string_view name);
// A mail server: a DNS name, an IPv4 address, or an IPv6 address with or
// without brackets.
bool IsServerName(std::string_view name);

} // namespace kivbase
