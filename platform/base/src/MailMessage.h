// The text of an alert mail: headers and a plain-text body in UTF-8.
#pragma once

#include <string>

namespace kivbase {

struct SMailParts {
    std::string from; // sender address; empty: no From header (the mail system adds one)
    std::string to;   // recipient address
    std::string subject;
    std::string body;
};

// The whole mail: Date, From, To, Subject, Message-ID, MIME headers, a blank
// line and the body, every line ended by eol ("\r\n" for SMTP, "\n" for the
// local mail submission program). A subject that is not plain ASCII, or is
// long, is written as RFC 2047 encoded words; the body goes as 7bit or 8bit,
// or quoted-printable when a line is longer than SMTP allows. The caller has
// refused line breaks in the addresses and the subject.
std::string ComposeMail(const SMailParts& parts, const char* eol);

} // namespace kivbase
