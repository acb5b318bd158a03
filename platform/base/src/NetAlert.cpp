// basNetAlert: an alert to every recipient of a set, each through the way its
// type is delivered on this system (NetAlert.h).
#include "MailMessage.h"
#include "ProgramRun.h"
#include "SmtpSession.h"

#include <base/NetAlert.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <memory>
#include <string>
#include <vector>

using namespace kivbase;

namespace {

// Given to each program run separately, not shared by the whole set.
const int kProgramTimeoutMs = 30000;

// A delivery program and the codes Run returns when it is not found (missing) or ends with a
// status other than 0 (failed).
struct SProgram {
    const char* name;
    DWORD missing;
    DWORD failed;
    bool system; // also looked for in the system's folders outside a user's PATH
};

// Mail transfer agents put sendmail outside a user's PATH.
const SProgram kSendmail = {"sendmail", NETALERT_E_SENDMAIL_MISSING, NETALERT_E_SENDMAIL_FAILED,
                            true};
const SProgram kLp = {"lp", NETALERT_E_LP_MISSING, NETALERT_E_LP_FAILED, false};
const SProgram kSmbclient = {"smbclient", NETALERT_E_SMBCLIENT_MISSING, NETALERT_E_SMBCLIENT_FAILED,
                             false};

bool HasControlCharacter(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            return true;
    }
    return false;
}

// Three kinds of failure stay apart: the program is not found, RunWithInput reports its own code,
// or the program ran and ended with a nonzero status.
DWORD Run(const SProgram& program, const std::vector<std::string>& args, const std::string& input) {
    const std::string path =
        FindProgram(program.name, program.system ? std::vector<std::string>{"/usr/sbin", "/usr/lib"}
                                                 : std::vector<std::string>{});
    if (path.empty())
        return program.missing;
    int status = -1;
    const DWORD code = RunWithInput(path, args, input, kProgramTimeoutMs, status);
    if (code != 0)
        return code;
    return status == 0 ? 0 : program.failed;
}

// The text of a printed page or a LAN message: the lines of the message, each ended.
std::string TextWithLineEnd(const std::string& message) {
    if (message.empty() || message.back() == '\n')
        return message;
    return message + "\n";
}

// Delivers one alert to one recipient after another. Title and message are fixed at construction;
// the SMTP session is made for the first SMTP recipient and shared by the later ones, so a set
// without SMTP recipients never reads the SMTP settings.
class CDelivery {
public:
    CDelivery(std::string title, std::string message)
        : m_title(std::move(title)), m_message(std::move(message)) {}

    DWORD Deliver(const NETALERT_RECIPIENT& recipient) {
        if (recipient.pszRecipient == nullptr)
            return NETALERT_E_BAD_ENTRY;
        // The recipient is checked before it goes into a mail header or a program's arguments.
        const DWORD check = basCheckAlertRecipient(recipient.dwType, recipient.pszRecipient);
        if (check != 0)
            return check;
        const std::string to = recipient.pszRecipient;
        switch (recipient.dwType) {
        case NETALERT_SMTP:
            return Smtp(to);
        case NETALERT_MAPI:
            // The first argument is the program's own name. With -t sendmail takes the recipient
            // from the To header, and -i keeps a line with a single dot from ending the mail. The
            // empty sender leaves out the From header.
            return Run(kSendmail, {"sendmail", "-t", "-i"},
                       ComposeMail({"", to, m_title, m_message}, "\n"));
        case NETALERT_PRNT: {
            // No file is named, so lp prints its standard input, which is the message.
            std::vector<std::string> args = {"lp", "-d", to};
            if (!m_title.empty()) {
                args.push_back("-t");
                args.push_back(m_title);
            }
            return Run(kLp, args, TextWithLineEnd(m_message));
        }
        case NETALERT_WINPOPUP:
            // -N: a LAN message needs no password, and none is asked for.
            return Run(kSmbclient, {"smbclient", "-N", "-M", to}, m_message);
        default:
            return NETALERT_E_BAD_ENTRY;
        }
    }

private:
    DWORD Smtp(const std::string& to) {
        // Once a failure is known to hit every SMTP recipient, the rest get the same code without
        // another attempt.
        if (m_smtpFailure != 0)
            return m_smtpFailure;
        if (!m_pSession) {
            SSmtpSettings settings;
            const DWORD code = ReadSmtpSettings(settings);
            if (code != 0)
                return m_smtpFailure = code;
            m_from = settings.from;
            m_pSession = std::make_unique<CSmtpSession>(settings);
        }
        // The mail is composed anew for each recipient, so each gets its own To header and
        // Message-ID.
        const DWORD code =
            m_pSession->Send(to, ComposeMail({m_from, to, m_title, m_message}, "\r\n"));
        // A failure that concerns this recipient alone is returned but not remembered, so the next
        // one is still tried.
        if (CSmtpSession::FailsEveryRecipient(code))
            m_smtpFailure = code;
        return code;
    }

    std::string m_title;
    std::string m_message;
    std::string m_from;
    std::unique_ptr<CSmtpSession> m_pSession;
    // A failure that every later SMTP recipient would meet too.
    DWORD m_smtpFailure = 0;
};

} // namespace

extern "C" DWORD basNetAlert(HNETALERT set, LPCSTR title, LPCSTR message, DWORD) {
    if (set == nullptr || set->dwCount == 0 || set->pRecipients == nullptr)
        return NETALERT_E_NO_RECIPIENT;
    if (message == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::string subject = title != nullptr ? title : "";
    // The title becomes a mail header, where a line break would start a new header line. The
    // message is not checked, as it may have several lines.
    if (HasControlCharacter(subject))
        return NETALERT_E_BAD_TEXT;
    // Exceptions from the delivery are turned into codes here, because callers of a C interface
    // cannot handle them. One that is thrown ends the loop, and the remaining recipients are not
    // tried.
    try {
        CDelivery delivery(subject, message);
        DWORD first = 0;
        for (DWORD i = 0; i < set->dwCount; ++i) {
            const DWORD code = delivery.Deliver(set->pRecipients[i]);
            // The first failure is reported, yet the loop goes on: codes 0, 5, 7 return 5 after
            // all three were tried.
            if (first == 0)
                first = code;
        }
        return first;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return ERROR_GEN_FAILURE;
    }
}
