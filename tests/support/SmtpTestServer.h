// A real mail server on loopback (or another address of this machine) for
// tests of mail alerts: smtp_test_server.py
// over aiosmtpd, run with the system's /usr/bin/python3 (which has Debian's
// python3-aiosmtpd even when another python3 comes first on PATH). Start waits
// until the server listens; every mail it accepted can then be read back.
#pragma once

#include "ChildProcess.h"

#include <string>
#include <vector>

struct SReceivedMail {
    std::string from;            // envelope sender
    std::vector<std::string> to; // envelope recipients
    std::string login;           // user name of the login; empty without one
    std::string data;            // the mail as it came (headers, blank line, body)

    // The mail's text after its headers.
    std::string Body() const;
    // The value of a header ("Subject"), empty when there is none.
    std::string Header(const std::string& name) const;
};

class CSmtpTestServer {
public:
    struct SOptions {
        std::string user;     // with a user: a login is required
        std::string password; // and must be this password
        std::string certFile; // with a certificate and key: STARTTLS is offered
        std::string keyFile;
        std::string refusedRecipient; // answered with 550
        std::string address;          // to listen on; empty: 127.0.0.1
    };

    // Starts the server, its mails kept in recordFolder (which must exist).
    // False when it could not be started or did not listen within 30 s.
    bool Start(const std::string& recordFolder, const SOptions& options);
    bool Start(const std::string& recordFolder) { return Start(recordFolder, SOptions()); }
    int Port() const { return m_port; }
    // The mails accepted so far, in the order they came.
    std::vector<SReceivedMail> Mails() const;
    // How many logins it refused so far.
    int RefusedLogins() const;
    // Ends the server; the destructor does it too.
    void Stop();

private:
    CChildProcess m_process;
    std::string m_folder;
    int m_port = 0;
};

// A port of 127.0.0.1 where nothing listens (bound and closed again).
int ClosedLoopbackPort();
