/*
 * Sends mails through libcurl, one recipient per call, and turns each failure into a code that
 * names its cause. ReadSmtpSettings fills and checks the settings from the profile, and a
 * CSmtpSession built from them keeps one curl handle for all its Send calls. During a transfer
 * ReadUpload supplies the mail while TrackCommand notes the last SMTP command sent; CodeOf
 * combines that command with curl's result and the server's response. The command is shared state
 * of the session, so calls to Send on one session must not overlap.
 */
#include "SmtpSession.h"

#include "AlertNames.h"
#include "CurlLibrary.h"
#include "SmtpTlsRule.h"

#include <base/NetAlert.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kivbase {

namespace {

const long kConnectTimeoutMs = 10000;
// Covers the whole transfer, connecting included, so a slow connect uses up part of these 30
// seconds.
const long kMailTimeoutMs = 30000;
// On this port TLS starts with the first byte, with no STARTTLS step.
const DWORD kImplicitTlsPort = 465;

// Values longer than 259 bytes are cut to fit the buffer. The buffer is wiped because this also
// reads the password.
std::string ProfileText(const char* key) {
    char buffer[260] = {};
    basGetProfileStringA("Communication", key, "", buffer, sizeof buffer);
    std::string text = buffer;
    explicit_bzero(buffer, sizeof buffer);
    return text;
}

// The SMTP command a failure answered, from the lines libcurl sends.
enum class ECommand { None, Auth, Mail, Rcpt, Data, Other };

// Read position in a mail that the caller owns; both must live until easy_perform returns.
struct SUpload {
    const std::string* pText = nullptr;
    std::size_t offset = 0;
};

// Called by libcurl until it returns 0, which ends the mail. With 100 bytes of text and room for
// 64, the calls return 64, 36 and 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<SUpload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->pText->size() - upload->offset;
    const std::size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->pText->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

// libcurl's debug callback. The data has no terminator, hence the size check and the copy of four
// bytes; a line shorter than that leaves the command as it was. Returning 0 is what libcurl
// requires.
int TrackCommand(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    if (type != CURLINFO_HEADER_OUT || size < 4)
        return 0;
    // Only the verb is looked at: the rest of an AUTH line is the login.
    char verb[5] = {};
    for (int i = 0; i < 4; ++i)
        verb[i] = static_cast<char>(data[i] >= 'a' && data[i] <= 'z' ? data[i] - 32 : data[i]);
    auto* command = static_cast<ECommand*>(user);
    if (std::strcmp(verb, "AUTH") == 0)
        *command = ECommand::Auth;
    else if (std::strcmp(verb, "MAIL") == 0)
        *command = ECommand::Mail;
    else if (std::strcmp(verb, "RCPT") == 0)
        *command = ECommand::Rcpt;
    else if (std::strcmp(verb, "DATA") == 0)
        *command = ECommand::Data;
    else if (std::strcmp(verb, "QUIT") == 0 || std::strcmp(verb, "RSET") == 0)
        return 0; // sent after a failure: the failed command stays the one that counts
    else if (*command != ECommand::Auth)
        *command = ECommand::Other; // the continuation lines of AUTH LOGIN stay AUTH
    return 0;
}

// Response 530 comes first because a server can give it to various commands when it wants a login.
// For the others, a response of 400 or more means the server refused the command itself. If the
// connection broke after MAIL while the last response was still 250, the result is the general
// failure, not a bad sender.
DWORD RefusalCode(ECommand command, long response) {
    if (response == 530)
        return NETALERT_E_SMTP_LOGIN_NEEDED;
    switch (command) {
    case ECommand::Auth:
        return NETALERT_E_SMTP_LOGIN;
    case ECommand::Mail:
        return response >= 400 ? NETALERT_E_SMTP_SENDER : NETALERT_E_SMTP_FAILED;
    case ECommand::Rcpt:
        return response >= 400 ? NETALERT_E_SMTP_RECIPIENT : NETALERT_E_SMTP_FAILED;
    case ECommand::Data:
        return response >= 400 ? NETALERT_E_SMTP_MESSAGE : NETALERT_E_SMTP_FAILED;
    default:
        return NETALERT_E_SMTP_FAILED;
    }
}

// curl's own result decides first, as it is the more exact for network and TLS trouble. What it
// does not tell apart goes to RefusalCode with the last command.
DWORD CodeOf(const SCurlLibrary& lib, CURLcode result, CURL* curl, ECommand command) {
    long response = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    switch (result) {
    case CURLE_OK:
        return 0;
    case CURLE_OUT_OF_MEMORY:
        return ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_COULDNT_RESOLVE_HOST:
        return NETALERT_E_SMTP_RESOLVE;
    case CURLE_COULDNT_CONNECT: {
        long err = 0;
        // curl reports one code for every failed connect; the system's errno separates a host that
        // refused from one that could not be reached.
        lib.easy_getinfo(curl, CURLINFO_OS_ERRNO, &err);
        return err == ECONNREFUSED ? NETALERT_E_SMTP_REFUSED : NETALERT_E_SMTP_UNREACHABLE;
    }
    case CURLE_OPERATION_TIMEDOUT:
        return NETALERT_E_SMTP_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return NETALERT_E_SMTP_CERTIFICATE;
    case CURLE_USE_SSL_FAILED:
        // Only asked for when TLS is required: the server offers no STARTTLS.
        return NETALERT_E_SMTP_NO_TLS;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
        return NETALERT_E_SMTP_TLS;
    case CURLE_LOGIN_DENIED:
        return response == 530 ? NETALERT_E_SMTP_LOGIN_NEEDED : NETALERT_E_SMTP_LOGIN;
    default:
        return RefusalCode(command, response);
    }
}

// The server as a URL host: an IPv6 address goes in brackets.
std::string UrlHost(const std::string& server) {
    // The colon of an IPv6 address would otherwise read as the start of the port: ::1 becomes
    // [::1], and a name already in brackets stays as it is.
    if (server.find(':') != std::string::npos && server.front() != '[')
        return "[" + server + "]";
    return server;
}

} // namespace

SSmtpSettings::~SSmtpSettings() {
    explicit_bzero(password.data(), password.size());
}

// Fills all fields before checking any, so the settings are set even when a code comes back. The
// first problem found, in the order server, port, sender, is the one reported.
DWORD ReadSmtpSettings(SSmtpSettings& settings) {
    settings.server = ProfileText("SMTPServer");
    // A negative port wraps to a large unsigned value, -1 to 4294967295, and so fails the range
    // check below.
    settings.port = static_cast<DWORD>(basGetProfileInt("Communication", "SMTPPort", 25));
    settings.from = ProfileText("SMTPFrom");
    settings.user = ProfileText("SMTPUserName");
    // Without a user name there is no login, so the password is not even read.
    settings.password = settings.user.empty() ? std::string() : ProfileText("SMTPUserPassword");
    if (settings.server.empty())
        return NETALERT_E_NO_SMTP_SERVER;
    if (!IsServerName(settings.server))
        return NETALERT_E_BAD_SMTP_SERVER;
    if (settings.port == 0 || settings.port > 65535)
        return NETALERT_E_BAD_SMTP_PORT;
    if (!IsMailAddress(settings.from))
        return NETALERT_E_BAD_SENDER;
    return 0;
}

struct CSmtpSession::SImpl {
    const SCurlLibrary* lib = nullptr;
    CURL* curl = nullptr;
    // libcurl holds a pointer to this field through CURLOPT_DEBUGDATA, so it must live as long as
    // the handle.
    ECommand command = ECommand::None;
    std::string url;
    std::string from;
    std::string user;
    std::string password;
    // A login to a server off this machine goes over TLS or not at all.
    bool bRequireTls = false;

    ~SImpl() { explicit_bzero(password.data(), password.size()); }
};

// A constructor has no code to return, so a missing library or handle is kept as a null pointer
// and reported by Send.
CSmtpSession::CSmtpSession(const SSmtpSettings& settings) : m_pImpl(new SImpl) {
    m_pImpl->lib = CurlLibrary();
    m_pImpl->curl = m_pImpl->lib != nullptr ? m_pImpl->lib->easy_init() : nullptr;
    const bool implicitTls = settings.port == kImplicitTlsPort;
    m_pImpl->url = std::string(implicitTls ? "smtps://" : "smtp://") + UrlHost(settings.server) +
                   ":" + std::to_string(settings.port);
    m_pImpl->from = "<" + settings.from + ">";
    m_pImpl->user = settings.user;
    m_pImpl->password = settings.password;
    m_pImpl->bRequireTls = SmtpNeedsTls(settings.server, settings.user);
}

CSmtpSession::~CSmtpSession() {
    // A handle exists only if the library was loaded, so this test covers lib too. The cleanup
    // also closes a connection kept open between mails.
    if (m_pImpl->curl != nullptr)
        m_pImpl->lib->easy_cleanup(m_pImpl->curl);
    delete m_pImpl;
}

// True for failures that do not depend on the recipient, where trying the next one would meet the
// same obstacle. A refused recipient or message and the general failure give false, so the
// remaining recipients still deserve a try.
bool CSmtpSession::FailsEveryRecipient(DWORD code) {
    switch (code) {
    case NETALERT_E_SMTP_RESOLVE:
    case NETALERT_E_SMTP_REFUSED:
    case NETALERT_E_SMTP_UNREACHABLE:
    case NETALERT_E_SMTP_TIMEOUT:
    case NETALERT_E_SMTP_TLS:
    case NETALERT_E_SMTP_CERTIFICATE:
    case NETALERT_E_SMTP_LOGIN:
    case NETALERT_E_SMTP_LOGIN_NEEDED:
    case NETALERT_E_SMTP_SENDER:
    case NETALERT_E_SMTP_NO_TLS:
        return true;
    default:
        return false;
    }
}

DWORD CSmtpSession::Send(const std::string& recipient, const std::string& mail) {
    // Without libcurl no mail goes anywhere; a session it could not make
    // failed for want of memory.
    if (m_pImpl->lib == nullptr)
        return NETALERT_E_SMTP_FAILED;
    const SCurlLibrary& lib = *m_pImpl->lib;
    CURL* curl = m_pImpl->curl;
    if (curl == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    const std::string to = "<" + recipient + ">";
    // libcurl does not copy this list, so it must stay alive through easy_perform and is freed by
    // hand afterwards.
    curl_slist* recipients = lib.slist_append(nullptr, to.c_str());
    if (recipients == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    SUpload upload{&mail, 0};
    // Reset for each mail, so that a failure before any command is not blamed on the previous
    // mail's last one.
    m_pImpl->command = ECommand::None;
    lib.easy_setopt(curl, CURLOPT_URL, m_pImpl->url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    lib.easy_setopt(curl, CURLOPT_MAIL_FROM, m_pImpl->from.c_str());
    lib.easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    lib.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    lib.easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    lib.easy_setopt(curl, CURLOPT_READDATA, &upload);
    // STARTTLS whenever the server offers it; a failed handshake is not retried in the clear.
    // With a login to a server off this machine, a server without STARTTLS gets nothing.
    lib.easy_setopt(curl, CURLOPT_USE_SSL,
                    static_cast<long>(m_pImpl->bRequireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // The system's authorities, or the bundle SSL_CERT_FILE names as it does
    // for every OpenSSL program: a mail server of a private authority.
    if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0')
        lib.easy_setopt(curl, CURLOPT_CAINFO, bundle);
    if (!m_pImpl->user.empty()) {
        lib.easy_setopt(curl, CURLOPT_USERNAME, m_pImpl->user.c_str());
        lib.easy_setopt(curl, CURLOPT_PASSWORD, m_pImpl->password.c_str());
    }
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, kMailTimeoutMs);
    // Keeps libcurl from using signals for its time-outs, which would disturb a host with several
    // threads.
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_DEBUGFUNCTION, TrackCommand);
    lib.easy_setopt(curl, CURLOPT_DEBUGDATA, &m_pImpl->command);
    // libcurl calls the debug function only in verbose mode; without this the command would stay
    // None and refusals would lose their cause.
    lib.easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    const CURLcode result = lib.easy_perform(curl);
    const DWORD code = CodeOf(lib, result, curl, m_pImpl->command);
    // The handle outlives this call, so it must let go of the list before the list is freed.
    lib.easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    lib.slist_free_all(recipients);
    return code;
}

} // namespace kivbase
