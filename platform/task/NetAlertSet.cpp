// tskAddNetAlert and tskFreeNetAlert: the set of recipients of an alert.
#include <task/kivTask.h>

#include <base/kivBase.h>
#include <win32/Mbcs.h>
#include <win32/WinError.h>

#include <cstdlib>
#include <cstring>

namespace {

// Ties the text in front of an entry's colon to a recipient type, or to kLoginEntry for the login.
struct SKeyword {
    const char* keyword;
    DWORD type;
};

// The login entry has no type of its own.
const DWORD kLoginEntry = 0xFFFFFFFFu;

const SKeyword kKeywords[] = {
    {"WINPOPUP", NETALERT_WINPOPUP}, {"MAPI", NETALERT_MAPI}, {"SMTP", NETALERT_SMTP},
    {"PRNT", NETALERT_PRNT},         {"ICQ", NETALERT_ICQ},   {"Messenger", NETALERT_MESSENGER},
    {"MAPIPROFILE", kLoginEntry},
};

// The first occurrence of c, walking character by character.
const char* FindChar(const char* text, char c) {
    // CharNextA steps over whole multibyte characters, so a trail byte that happens to equal c is
    // not taken for it.
    while (*text != '\0' && *text != c)
        text = CharNextA(text);
    return *text == c ? text : nullptr;
}

// Copies the bytes from begin up to, not including, end and terminates them. An empty range gives
// an empty string, so null means only that memory ran out. The caller frees the copy.
char* CopyText(const char* begin, const char* end) {
    const std::size_t n = static_cast<std::size_t>(end - begin);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy != nullptr) {
        std::memcpy(copy, begin, n);
        copy[n] = '\0';
    }
    return copy;
}

void FreeSecret(char* text) {
    if (text != nullptr) {
        // explicit_bzero is used because a plain memset before free may be optimised away.
        explicit_bzero(text, std::strlen(text));
        std::free(text);
    }
}

// Splits the value at the first '&': "Office&a&b" gives the profile "Office" and the password
// "a&b". An empty profile is refused, an empty password is accepted.
DWORD AddLogin(NETALERT_SET& set, const char* value) {
    const char* amp = FindChar(value, '&');
    if (amp == nullptr || amp == value)
        return NETALERT_E_BAD_LOGIN;
    char* profile = CopyText(value, amp);
    char* password = CopyText(amp + 1, amp + 1 + std::strlen(amp + 1));
    // Both copies exist before the set is touched, so a failure leaves the earlier login as it
    // was.
    if (profile == nullptr || password == nullptr) {
        std::free(profile);
        FreeSecret(password);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    std::free(set.pszMAPIProfile);
    FreeSecret(set.pszMAPIPassword);
    set.pszMAPIProfile = profile;
    set.pszMAPIPassword = password;
    return 0;
}

DWORD AddRecipient(NETALERT_SET& set, DWORD type, const char* value) {
    if (set.dwCount == set.dwCapacity) {
        // The capacity runs 0, 8, 16, 32. If realloc fails, the old block is still valid and still
        // belongs to the set.
        const DWORD capacity = set.dwCapacity == 0 ? 8 : set.dwCapacity * 2;
        void* grown = std::realloc(set.pRecipients, capacity * sizeof(NETALERT_RECIPIENT));
        if (grown == nullptr)
            return ERROR_NOT_ENOUGH_MEMORY;
        set.pRecipients = static_cast<NETALERT_RECIPIENT*>(grown);
        set.dwCapacity = capacity;
    }
    char* text = CopyText(value, value + std::strlen(value));
    if (text == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    set.pRecipients[set.dwCount++] = {type, text};
    return 0;
}

} // namespace

extern "C" DWORD tskAddNetAlert(LPCSTR entry, HNETALERT* set) {
    if (entry == nullptr || set == nullptr)
        return ERROR_INVALID_PARAMETER;
    const char* colon = FindChar(entry, ':');
    if (colon == nullptr)
        return NETALERT_E_BAD_ENTRY;
    const char* value = colon + 1;
    // No keyword is longer than the login's.
    char keyword[sizeof "MAPIPROFILE"];
    const std::size_t length = static_cast<std::size_t>(colon - entry);
    // The buffer has 12 bytes, so a keyword of up to 11 characters fits with its terminator.
    if (length >= sizeof keyword)
        return NETALERT_E_BAD_ENTRY;
    std::memcpy(keyword, entry, length);
    keyword[length] = '\0';
    const SKeyword* match = nullptr;
    for (const SKeyword& k : kKeywords) {
        if (lstrcmpiA(keyword, k.keyword) == 0)
            match = &k;
    }
    if (match == nullptr)
        return NETALERT_E_BAD_ENTRY;
    if (match->type != kLoginEntry) {
        const DWORD check = basCheckAlertRecipient(match->type, value);
        if (check != 0)
            return check;
    }
    // The set is made only once the entry has passed its checks, so a refused entry leaves a null
    // *set null. The zeroed block is an empty set: no recipients, no capacity, no login.
    const bool made = *set == nullptr;
    if (made) {
        *set = static_cast<HNETALERT>(std::calloc(1, sizeof(NETALERT_SET)));
        if (*set == nullptr)
            return ERROR_NOT_ENOUGH_MEMORY;
    }
    const DWORD code = match->type == kLoginEntry ? AddLogin(**set, value)
                                                  : AddRecipient(**set, match->type, value);
    // Only a set made by this very call is freed; one that the caller already had keeps its
    // earlier entries.
    if (code != 0 && made)
        tskFreeNetAlert(set);
    return code;
}

extern "C" void tskFreeNetAlert(HNETALERT* set) {
    if (set == nullptr || *set == nullptr)
        return;
    NETALERT_SET* s = *set;
    for (DWORD i = 0; i < s->dwCount; ++i)
        std::free(s->pRecipients[i].pszRecipient);
    std::free(s->pRecipients);
    std::free(s->pszMAPIProfile);
    FreeSecret(s->pszMAPIPassword);
    std::free(s);
    *set = nullptr;
}
