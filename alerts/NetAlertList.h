// The network-alert recipient list: the text of the settings record's
// szNetAlert, entries joined by ";", each a type keyword, ":" and the
// recipient text ("SMTP:ops@example.com;PRNT:office"), and at most one MAPI
// login entry "MAPIPROFILE:profile&stored password".
//
// Reading is lenient: keywords in any letter case, shortened keywords taken
// as the first keyword in the order MAPI, SMTP, WINPOPUP, MAPIPROFILE, PRNT,
// ICQ, Messenger that begins with them, entries that are not understood
// skipped. Writing is strict: full keywords, grouped by type in type order,
// the login entry last. Texts are walked character by character in the
// multi-byte code page.
//
// Limits: the joined text is at most 32767 bytes (the field with its
// terminator); a list that would be longer is cut after the last whole entry
// that fits. The login entry and the profile name have no limits of their own
// (wider than the 259 and 50 characters of fixed buffers): nothing is cut out
// of a login, and nothing is written beyond the field.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <string>
#include <vector>

// Alert type indexes of the list (0 to 5).
enum {
    NETALERT_TYPE_WINPOPUP = 0,
    NETALERT_TYPE_MAPI = 1,
    NETALERT_TYPE_SMTP = 2,
    NETALERT_TYPE_PRNT = 3,
    NETALERT_TYPE_ICQ = 4,
    NETALERT_TYPE_MESSENGER = 5,
    NETALERT_TYPES = 6
};

// The most text the list field holds, without its terminator.
const std::size_t kNetAlertTextMax = 32767;

struct SNetAlertRecipient {
    int nType;           // 0 to 5
    std::string strText; // verbatim; may be empty, may hold ":" and "&"
};

struct SNetAlertList {
    std::vector<SNetAlertRecipient> recipients; // in order of appearance
    std::string strMAPIProfile;                 // empty without a login entry
    std::string strMAPIPassword;                // plain
};

// The keyword of a type index ("WINPOPUP" .. "Messenger"); null outside 0 to 5.
LPCSTR GetAlertTypeKeyword(int nType);

// Reads a list text up to its terminator, at most kNetAlertTextMax bytes. The
// text is not changed. The password of a login entry comes back plain
// (decoded with basCodeStringPassword); when it cannot be decoded (the key
// file cannot be read) it comes back empty, never in its stored form.
SNetAlertList ParseNetAlertList(LPCSTR pszText);

// The entries to write: every recipient of type 0, then of type 1, ... 5,
// each type in the order given, as "KEYWORD:text"; then, when the profile is
// not empty, the login entry "MAPIPROFILE:profile&stored password" (the
// password coded with basCodeStringPassword; empty when it cannot be coded,
// so that a password is never written in the clear). Recipients of another
// type index are left out.
std::vector<std::string> BuildNetAlertEntries(const std::vector<SNetAlertRecipient>& recipients,
                                              const std::string& strProfile,
                                              const std::string& strPassword);

// Joins entries with ";" into the field (capacity bytes, at most
// kNetAlertTextMax + 1 used) and terminates it; an entry that does not fit
// ends the list there, so only whole entries are written. Returns how many
// entries were written.
std::size_t JoinNetAlertEntries(const std::vector<std::string>& entries, LPSTR pszField,
                                std::size_t nCapacity);
// The joined text without a limit.
std::string JoinNetAlertEntries(const std::vector<std::string>& entries);
