// basCheckAlertRecipient and the forms of the names that alerts are sent to.
#include "AlertNames.h"

#include <base/NetAlert.h>
#include <win32/WinError.h>

#include <cstring>

namespace kivbase {

namespace {

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// atext of a mail address; bytes of UTF-8 sequences are allowed too.
bool IsAtomByte(unsigned char c) {
    // strchr also finds the terminating NUL of its list, so a zero byte has to be excluded first.
    return IsAsciiLetterOrDigit(c) || c >= 0x80 ||
           (c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

// A dot-atom: dot-separated non-empty runs of atext.
bool IsDotAtom(std::string_view text) {
    // Once these tests pass, every run between dots is non-empty, so the loop needs to look at
    // single bytes only: "a..b" and ".a" already end here.
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string_view::npos)
        return false;
    for (const char c : text) {
        if (c != '.' && !IsAtomByte(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

struct SLabelRules {
    bool underscore;  // NetBIOS names hold "_"
    bool hyphenAtEnd; // and may end in "-"
};

bool IsLabel(std::string_view label, SLabelRules rules) {
    // A lone "-" fails on the front test even where hyphenAtEnd allows a trailing hyphen.
    if (label.empty() || label.size() > 63 || label.front() == '-' ||
        (!rules.hyphenAtEnd && label.back() == '-'))
        return false;
    for (const char ch : label) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsAsciiLetterOrDigit(c) && c < 0x80 && c != '-' && !(rules.underscore && c == '_'))
            return false;
    }
    return true;
}

bool IsDottedName(std::string_view name, SLabelRules rules) {
    if (name.empty() || name.size() > 253)
        return false;
    std::size_t start = 0;
    // Each pass checks the label from start to the next dot, or to the end of the name. For "a.bc"
    // that is "a" (0 to 1), then with start 2 "bc" (2 to 4), and the missing dot ends the loop. A
    // trailing dot, as in "host.", leaves an empty last label, which IsLabel refuses.
    for (;;) {
        const std::size_t dot = name.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? name.size() : dot;
        if (!IsLabel(name.substr(start, end - start), rules))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

bool IsIpv6Address(std::string_view text) {
    // The required colon keeps plain names out: for "mail.example.com" IsServerName gets false
    // here and goes on to IsDottedName.
    if (text.find(':') == std::string_view::npos)
        return false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsAsciiLetterOrDigit(c) && c != ':' && c != '.')
            return false;
    }
    return true;
}

// "[192.0.2.1]" or "[IPv6:2001:db8::1]" after the "@" of an address.
bool IsAddressLiteral(std::string_view domain) {
    if (domain.size() < 3 || domain.front() != '[' || domain.back() != ']')
        return false;
    std::string_view inner = domain.substr(1, domain.size() - 2);
    if (inner.substr(0, 5) == "IPv6:")
        return IsIpv6Address(inner.substr(5));
    return IsDottedName(inner, {false, false});
}

bool IsQueueNamePart(std::string_view name) {
    if (name.empty())
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // The first comparison also catches the zero byte, which strchr would otherwise match
        // against its list's terminator. Through the unsigned type, bytes of UTF-8 sequences count
        // as above the blank and pass.
        if (c <= ' ' || c == 0x7F || std::strchr("/\\?'\"#;", c) != nullptr)
            return false;
    }
    return true;
}

} // namespace

bool IsMailAddress(std::string_view address) {
    const std::size_t at = address.rfind('@');
    if (address.size() > 254 || at == std::string_view::npos)
        return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    return local.size() <= 64 && IsDotAtom(local) &&
           (IsAddressLiteral(domain) || IsDottedName(domain, {false, false}));
}

bool IsPrintQueueName(std::string_view name) {
    if (name.empty() || name.size() > 127 || name.front() == '-')
        return false;
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos)
        return IsQueueNamePart(name);
    // Cutting at the first slash leaves any further one in the second part, where IsQueueNamePart
    // refuses it: "laser/duplex" passes, "a/b/c" does not, and "laser/" fails on its empty second
    // part.
    return IsQueueNamePart(name.substr(0, slash)) && IsQueueNamePart(name.substr(slash + 1));
}

bool IsLanHostName(std::string_view name) {
    return IsDottedName(name, {true, true});
}

bool IsServerName(std::string_view name) {
    // Brackets admit the IPv6 form only.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        return IsIpv6Address(name.substr(1, name.size() - 2));
    return IsIpv6Address(name) || IsDottedName(name, {false, false});
}

} // namespace kivbase

extern "C" DWORD basCheckAlertRecipient(DWORD type, LPCSTR recipient) {
    using namespace kivbase;
    // Must come before the string_view is built, which measures the text and may not be given a
    // null pointer.
    if (recipient == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::string_view text(recipient);
    switch (type) {
    case NETALERT_SMTP:
    case NETALERT_MAPI:
        return IsMailAddress(text) ? 0 : NETALERT_E_BAD_ADDRESS;
    case NETALERT_PRNT:
        return IsPrintQueueName(text) ? 0 : NETALERT_E_BAD_QUEUE;
    case NETALERT_WINPOPUP:
        return IsLanHostName(text) ? 0 : NETALERT_E_BAD_HOST;
    case NETALERT_ICQ:
    case NETALERT_MESSENGER:
        return NETALERT_E_NOT_SUPPORTED;
    default:
        return NETALERT_E_BAD_ENTRY;
    }
}
