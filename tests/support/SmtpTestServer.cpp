/*
 * Runs a Python mail server as a child process and turns the files in its record folder into mails
 * that a test can check. Start hands the options over as arguments and waits for the line that
 * names the port. Mails and RefusedLogins read the folder anew at each call and need a Start that
 * succeeded, because only then is m_folder set.
 */
#include "SmtpTestServer.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char kPython[] = "/usr/bin/python3";
const int kStartTimeoutMs = 30000;

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// Gives the place of the blank line itself, not of the body. Without one it gives npos: Body is
// then empty, while Header searches the whole text.
std::string::size_type EndOfHeaders(const std::string& data) {
    const auto crlf = data.find("\r\n\r\n");
    if (crlf != std::string::npos)
        return crlf;
    return data.find("\n\n");
}

} // namespace

std::string SReceivedMail::Body() const {
    const auto end = EndOfHeaders(data);
    if (end == std::string::npos)
        return {};
    // The blank line is four characters long with CRLF and two with LF. In "A: b\r\n\r\nHi" it is
    // found at 4, so the body starts at 8.
    return data.substr(end + (data.compare(end, 4, "\r\n\r\n") == 0 ? 4 : 2));
}

std::string SReceivedMail::Header(const std::string& name) const {
    std::istringstream lines(data.substr(0, EndOfHeaders(data)));
    std::string line;
    const std::string prefix = name + ":";
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The name is compared without regard to case and the first match wins. A header folded
        // over several lines gives its first line only.
        if (line.size() >= prefix.size() &&
            strncasecmp(line.c_str(), prefix.c_str(), prefix.size()) == 0) {
            std::string value = line.substr(prefix.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

bool CSmtpTestServer::Start(const std::string& recordFolder, const SOptions& options) {
    std::vector<std::string> args = {CFGP_SMTP_TEST_SERVER, recordFolder};
    if (!options.user.empty()) {
        args.push_back("--login");
        args.push_back(options.user + ":" + options.password);
    }
    if (!options.certFile.empty()) {
        args.push_back("--tls");
        args.push_back(options.certFile);
        args.push_back(options.keyFile);
    }
    if (!options.refusedRecipient.empty()) {
        args.push_back("--refuse-recipient");
        args.push_back(options.refusedRecipient);
    }
    if (!options.address.empty()) {
        args.push_back("--address");
        args.push_back(options.address);
    }
    if (!m_process.Start(kPython, args))
        return false;
    const std::string line = m_process.ReadLine(kStartTimeoutMs);
    // "port 2525" gives 2525. With any other line the child is killed, so a failed Start leaves no
    // server running.
    if (line.rfind("port ", 0) != 0) {
        m_process.Kill();
        return false;
    }
    m_port = std::stoi(line.substr(5));
    m_folder = recordFolder;
    return true;
}

std::vector<SReceivedMail> CSmtpTestServer::Mails() const {
    std::vector<SReceivedMail> mails;
    // Mails are numbered from 1 without gaps; the first missing file ends the list.
    for (int n = 1;; ++n) {
        std::string text;
        if (!ReadFile(m_folder + "/mail" + std::to_string(n), text))
            break;
        SReceivedMail mail;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line) && !line.empty()) {
            if (line.rfind("from ", 0) == 0)
                mail.from = line.substr(5);
            else if (line.rfind("to ", 0) == 0)
                mail.to.push_back(line.substr(3));
            else if (line.rfind("login ", 0) == 0)
                mail.login = line.substr(6);
        }
        // The first blank line ends the envelope lines. The mail's own blank line comes later and
        // stays in data, where Body looks for it.
        const auto blank = text.find("\n\n");
        mail.data = blank == std::string::npos ? std::string() : text.substr(blank + 2);
        mails.push_back(mail);
    }
    return mails;
}

int CSmtpTestServer::RefusedLogins() const {
    std::string text;
    return ReadFile(m_folder + "/refused-logins", text) ? std::atoi(text.c_str()) : 0;
}

void CSmtpTestServer::Stop() {
    if (m_process.Running())
        m_process.Finish();
}

int ClosedLoopbackPort() {
    // Port 0 lets the system choose a free port, which getsockname then tells. The result is 0
    // when a step fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}
