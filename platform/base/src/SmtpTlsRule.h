// When the mail to the SMTP server must go over TLS.
//
// A login (a user name on the SMTP page) is sent only over an encrypted
// connection, STARTTLS or implicit TLS on port 465, unless the server is on
// a loopback address: there the login never leaves the machine, and a local
// relay commonly offers no TLS. Without a login, STARTTLS is used when the
// server offers it, and the mail goes in the clear when it does not.
#pragma once

#include <string_view>

namespace kivbase {

// True for a server that is reached on this machine alone: an IPv4 address
// of 127.0.0.0/8, the IPv6 address ::1 (with or without brackets), an
// IPv4-mapped IPv6 address of 127.0.0.0/8, or the name "localhost", which
// the mail library resolves to loopback itself, without asking any name
// server. Any other name is not loopback, whatever it resolves to: a name
// server's answer could change between a check and the connection.
bool IsLoopbackServer(std::string_view server);

// True when the connection must be encrypted before anything is sent: a
// user name is set and the server is not loopback.
bool SmtpNeedsTls(std::string_view server, std::string_view user);

} // namespace kivbase
