// Mail to the SMTP server of the SMTP page through libcurl.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace kivbase {

struct SSmtpSettings {
    std::string server;
    DWORD port = 25;
    std::string from;
    std::string user;     // empty: no login
    std::string password; // as the profile holds it
    ~SSmtpSettings();
};

// Reads profile section Communication and checks it: 0, or
// NETALERT_E_NO_SMTP_SERVER, NETALERT_E_BAD_SMTP_SERVER, NETALERT_E_BAD_SMTP_PORT,
// NETALERT_E_BAD_SENDER.
DWORD ReadSmtpSettings(SSmtpSettings& settings);

// One connection to the server, kept open from one mail to the next.
class CSmtpSession {
public:
    explicit CSmtpSession(const SSmtpSettings& settings);
    ~CSmtpSession();

    CSmtpSession(const CSmtpSession&) = delete;
    CSmtpSession& operator=(const CSmtpSession&) = delete;

    // Sends one mail (the whole text, lines ended by CRLF) to one recipient:
    // 0, or a NETALERT_E_SMTP_* code, or 8.
    DWORD Send(const std::string& recipient, const std::string& mail);

    // True for a failure that the next recipient would meet as well (the
    // server cannot be reached, the secure connection, the login or the
    // sender failed), which is not tried again.
    static bool FailsEveryRecipient(DWORD code);

private:
    struct SImpl;
    SImpl* m_pImpl;
};

} // namespace kivbase
