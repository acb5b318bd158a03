/*
 * Builds an alert mail as one string, headers first and then the body. The body is split into
 * lines before anything is written, because the transfer encoding named in the headers depends on
 * the longest line and on whether there are bytes above 0x7F. The subject and the body are encoded
 * separately, each only when its own content calls for it. Apart from the clock, the time zone and
 * the random source, the result depends on the arguments alone, and no state is kept between
 * calls.
 */
#include "MailMessage.h"

#include <win32/Mbcs.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/random.h>
#include <vector>

namespace kivbase {

namespace {

// Lines of a mail must stay below 1000 bytes with their line end.
const std::size_t kMaxLine = 998;
// Bytes of subject text in one encoded word, so that a folded header line stays short.
const std::size_t kWordBytes = 45;

// Control characters count as not plain, tab and DEL included.
bool IsPlainAscii(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F)
            return false;
    }
    return true;
}

// Three bytes become four digits of 6 bits each. One or two bytes left over are padded with '=' to
// a full group: "Ma" is 0x4D61, shifted up to 0x4D6100, and gives "TWE=".
std::string Base64(const std::string& data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const std::uint32_t v = std::uint32_t(static_cast<unsigned char>(data[i])) << 16 |
                                std::uint32_t(static_cast<unsigned char>(data[i + 1])) << 8 |
                                static_cast<unsigned char>(data[i + 2]);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < data.size()) {
        std::uint32_t v = std::uint32_t(static_cast<unsigned char>(data[i])) << 16;
        if (i + 1 < data.size())
            v |= std::uint32_t(static_cast<unsigned char>(data[i + 1])) << 8;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Encoded words of at most kWordBytes each, never splitting a character,
// folded onto continuation lines.
std::string EncodedSubject(const std::string& subject, const char* eol) {
    std::string out;
    const char* p = subject.c_str();
    while (*p != '\0') {
        const char* end = p;
        // Extends the word by whole characters while it stays within kWordBytes. CharNextA does
        // not move past the terminator, so next == end marks the end of the text.
        for (const char* next = CharNextA(end);
             next != end && static_cast<std::size_t>(next - p) <= kWordBytes; next = CharNextA(end))
            end = next;
        if (end == p) // a single character longer than a word
            end = CharNextA(p);
        // The line end and the blank fold the header. Mail readers drop white space between
        // neighbouring encoded words, so the blank does not show up in the subject.
        if (!out.empty())
            out += std::string(eol) + " ";
        out += "=?UTF-8?B?" + Base64(std::string(p, end)) + "?=";
        p = end;
    }
    return out;
}

std::string DateHeader() {
    // The names are fixed English ones, as mail dates require, and so do not come from the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Minutes east of UTC. The sign is printed apart and the parts are taken from the absolute
    // value: -12600 seconds are -210 minutes and give "-0330".
    const long offset = local.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  days[local.tm_wday], local.tm_mday, months[local.tm_mon], local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                  (offset < 0 ? -offset : offset) / 60, (offset < 0 ? -offset : offset) % 60);
    return text;
}

std::string MessageId(const std::string& from) {
    unsigned char random[16] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const std::uint64_t t = static_cast<std::uint64_t>(std::time(nullptr));
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(t >> (8 * (i % 8)));
    }
    static const char hex[] = "0123456789abcdef";
    std::string id = "<";
    for (const unsigned char b : random) {
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    // The part after the last '@' becomes the right side of the identifier; ComposeMail passes the
    // recipient when there is no sender.
    const std::size_t at = from.rfind('@');
    return id + "@" + (at == std::string::npos ? "localhost" : from.substr(at + 1)) + ">";
}

// The body's lines, whatever their line ends were.
std::vector<std::string> Lines(const std::string& body) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF is one line end, while a lone CR or LF also ends a line: "a\r\nb" gives two
            // lines, "a\r\rb" three with an empty one between.
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Text after the last line end still counts as a line; a body that ends with a line end gets
    // no extra empty one.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string QuotedPrintable(const std::string& line, const char* eol) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        std::string piece;
        // A blank or tab at the end of a line is escaped because mail systems may strip it; '=' is
        // escaped, as "=3D", because it starts an escape.
        if (b == '=' || b >= 0x7F || (b < 0x20 && b != '\t') || (last && (b == ' ' || b == '\t'))) {
            piece = {'=', hex[b >> 4], hex[b & 15]};
        } else {
            piece = std::string(1, static_cast<char>(b));
        }
        // A piece is never split. Stopping at 75 leaves room for the '=' of the soft break, within
        // the 76 characters quoted-printable allows: at column 74, "=3D" would reach 77 and moves
        // to the next line.
        if (column + piece.size() > 75) {
            out += std::string("=") + eol;
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

} // namespace

std::string ComposeMail(const SMailParts& parts, const char* eol) {
    const std::vector<std::string> lines = Lines(parts.body);
    bool ascii = true;
    bool longLine = false;
    for (const std::string& line : lines) {
        longLine = longLine || line.size() > kMaxLine;
        for (const char c : line)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    // A long line decides first: quoted-printable output is ASCII, so it also covers bytes above
    // 0x7F.
    const char* encoding = longLine ? "quoted-printable" : (ascii ? "7bit" : "8bit");

    std::string mail;
    auto header = [&](const std::string& name, const std::string& value) {
        mail += name + ": " + value + eol;
    };
    header("Date", DateHeader());
    if (!parts.from.empty())
        header("From", parts.from);
    header("To", parts.to);
    // A subject that contains "=?" is encoded even if it is short ASCII, since a reader could take
    // it for an encoded word.
    const bool plainSubject = IsPlainAscii(parts.subject) && parts.subject.size() <= 70 &&
                              parts.subject.find("=?") == std::string::npos;
    header("Subject", plainSubject ? parts.subject : EncodedSubject(parts.subject, eol));
    header("Message-ID", MessageId(parts.from.empty() ? parts.to : parts.from));
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    header("Content-Transfer-Encoding", encoding);
    mail += eol;
    for (const std::string& line : lines)
        mail += (longLine ? QuotedPrintable(line, eol) : line) + eol;
    return mail;
}

} // namespace kivbase
