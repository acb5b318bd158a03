#include "NetAlertList.h"

#include <base/kivBase.h>
#include <win32/Mbcs.h>

#include <cstring>

namespace {

const char* const kTypeKeywords[NETALERT_TYPES] = {"WINPOPUP", "MAPI", "SMTP",
                                                   "PRNT",     "ICQ",  "Messenger"};

const char kLoginKeyword[] = "MAPIPROFILE";
const int kLoginEntry = -1;

// The reading order decides what a shortened keyword stands for.
struct SReadKeyword {
    const char* keyword;
    int nType;
};
const SReadKeyword kReadOrder[] = {
    {"MAPI", NETALERT_TYPE_MAPI},           {"SMTP", NETALERT_TYPE_SMTP},
    {"WINPOPUP", NETALERT_TYPE_WINPOPUP},   {kLoginKeyword, kLoginEntry},
    {"PRNT", NETALERT_TYPE_PRNT},           {"ICQ", NETALERT_TYPE_ICQ},
    {"Messenger", NETALERT_TYPE_MESSENGER},
};

// The first c in [p, end), walking character by character; end when none.
const char* FindChar(const char* p, const char* end, char c) {
    while (p < end && *p != c) {
        const char* next = CharNextA(p);
        p = next > end ? end : next;
    }
    return p;
}

// True when the n bytes of the stored keyword equal, letter case aside, the
// first n bytes of keyword. The keywords are ASCII, so comparing the stored
// text with that many bytes of the keyword ignores exactly ASCII case.
bool KeywordBeginsWith(const char* keyword, const std::string& stored) {
    char head[sizeof kLoginKeyword];
    if (stored.size() >= sizeof head || stored.size() > std::strlen(keyword))
        return false;
    std::memcpy(head, keyword, stored.size());
    head[stored.size()] = '\0';
    return lstrcmpiA(stored.c_str(), head) == 0;
}

// -2 when no keyword matches.
int TypeOfKeyword(const std::string& stored) {
    for (const SReadKeyword& k : kReadOrder) {
        if (KeywordBeginsWith(k.keyword, stored))
            return k.nType;
    }
    return -2;
}

void ReadLogin(const char* value, const char* end, SNetAlertList& list) {
    const char* amp = FindChar(value, end, '&');
    if (amp == end)
        return;
    list.strMAPIProfile.assign(value, amp);
    std::string password(amp + 1, end);
    if (!password.empty() && basCodeStringPassword(password.data()) != 0)
        password.clear();
    list.strMAPIPassword = password;
    explicit_bzero(password.data(), password.size());
}

} // namespace

LPCSTR GetAlertTypeKeyword(int nType) {
    return nType >= 0 && nType < NETALERT_TYPES ? kTypeKeywords[nType] : nullptr;
}

SNetAlertList ParseNetAlertList(LPCSTR pszText) {
    SNetAlertList list;
    if (pszText == nullptr)
        return list;
    // A copy of at most the field's text, terminated, for the walk to stop at.
    const std::string text(pszText, strnlen(pszText, kNetAlertTextMax));
    const char* p = text.c_str();
    const char* const textEnd = p + text.size();
    while (p < textEnd) {
        const char* entryEnd = FindChar(p, textEnd, ';');
        const char* colon = FindChar(p, entryEnd, ':');
        if (colon != entryEnd) {
            const int nType = TypeOfKeyword(std::string(p, colon));
            if (nType == kLoginEntry)
                ReadLogin(colon + 1, entryEnd, list);
            else if (nType >= 0)
                list.recipients.push_back({nType, std::string(colon + 1, entryEnd)});
        }
        p = entryEnd == textEnd ? textEnd : entryEnd + 1;
    }
    return list;
}

std::vector<std::string> BuildNetAlertEntries(const std::vector<SNetAlertRecipient>& recipients,
                                              const std::string& strProfile,
                                              const std::string& strPassword) {
    std::vector<std::string> entries;
    for (int nType = 0; nType < NETALERT_TYPES; ++nType) {
        for (const SNetAlertRecipient& r : recipients) {
            if (r.nType == nType)
                entries.push_back(std::string(kTypeKeywords[nType]) + ":" + r.strText);
        }
    }
    if (!strProfile.empty()) {
        // The stored form is made in a copy: the caller's password stays plain.
        std::string stored = strPassword;
        if (!stored.empty() && basCodeStringPassword(stored.data()) != 0)
            stored.clear();
        entries.push_back(std::string(kLoginKeyword) + ":" + strProfile + "&" + stored);
        explicit_bzero(stored.data(), stored.size());
    }
    return entries;
}

std::size_t JoinNetAlertEntries(const std::vector<std::string>& entries, LPSTR pszField,
                                std::size_t nCapacity) {
    if (pszField == nullptr || nCapacity == 0)
        return 0;
    const std::size_t limit = nCapacity - 1 < kNetAlertTextMax ? nCapacity - 1 : kNetAlertTextMax;
    std::size_t used = 0;
    std::size_t written = 0;
    for (const std::string& entry : entries) {
        const std::size_t separator = written == 0 ? 0 : 1;
        if (used + separator + entry.size() > limit)
            break;
        if (separator != 0)
            pszField[used++] = ';';
        std::memcpy(pszField + used, entry.data(), entry.size());
        used += entry.size();
        ++written;
    }
    pszField[used] = '\0';
    return written;
}

std::string JoinNetAlertEntries(const std::vector<std::string>& entries) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i != 0)
            text += ';';
        text += entries[i];
    }
    return text;
}
