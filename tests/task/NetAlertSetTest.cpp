// The alert set: which entries it takes, what it keeps of them, and what a
// refused entry leaves behind.
#include <task/kivTask.h>

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct SEntryCase {
    const char* entry;
    DWORD code;
    DWORD type; // of the recipient added when code is 0
};

// Each group has entries that are taken, then entries refused with the code of that type. An
// unknown keyword gives NETALERT_E_BAD_ENTRY instead, whatever follows the colon. The rows "smtp:"
// and "winpopup:" show that the case of a keyword does not matter. The row with "\r\nBcc:" matters
// most to keep: a line break let through could add a header to the mail.
const SEntryCase kEntries[] = {
    // Mail addresses for SMTP and MAPI.
    {"SMTP:ops@example.com", 0, NETALERT_SMTP},
    {"smtp:first.last+alerts@mail.example.co.uk", 0, NETALERT_SMTP},
    {"MAPI:jörg.müller@exämple.de", 0, NETALERT_MAPI},
    {"SMTP:admin@localhost", 0, NETALERT_SMTP},
    {"SMTP:root@[192.0.2.1]", 0, NETALERT_SMTP},
    {"SMTP:o'brien&co@example.com", 0, NETALERT_SMTP},
    {"SMTP:", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP:ops", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP:a:b", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP:ops@example.com\r\nBcc: all@example.com", NETALERT_E_BAD_ADDRESS, 0},
    {"MAPI:a@example.com, b@example.com", NETALERT_E_BAD_ADDRESS, 0},
    {"MAPI:Ops <ops@example.com>", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP:\"quoted\"@example.com", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP:a..b@example.com", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP:ops@-example.com", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP:ops@example..com", NETALERT_E_BAD_ADDRESS, 0},
    {"SMTP: ops@example.com", NETALERT_E_BAD_ADDRESS, 0},
    // Print queues.
    {"PRNT:office", 0, NETALERT_PRNT},
    {"PRNT:office/duplex", 0, NETALERT_PRNT},
    {"PRNT:Büro_2", 0, NETALERT_PRNT},
    {"PRNT:", NETALERT_E_BAD_QUEUE, 0},
    {"PRNT:-dother", NETALERT_E_BAD_QUEUE, 0},
    {"PRNT:my printer", NETALERT_E_BAD_QUEUE, 0},
    {"PRNT:a#b", NETALERT_E_BAD_QUEUE, 0},
    {"PRNT:a/b/c", NETALERT_E_BAD_QUEUE, 0},
    {"PRNT:q\n", NETALERT_E_BAD_QUEUE, 0},
    // Computer names.
    {"WINPOPUP:PC07", 0, NETALERT_WINPOPUP},
    {"WINPOPUP:file_server", 0, NETALERT_WINPOPUP},
    {"winpopup:host.example.com", 0, NETALERT_WINPOPUP},
    {"WINPOPUP:192.0.2.7", 0, NETALERT_WINPOPUP},
    {"WINPOPUP:", NETALERT_E_BAD_HOST, 0},
    {"WINPOPUP:-M", NETALERT_E_BAD_HOST, 0},
    {"WINPOPUP:pc 07", NETALERT_E_BAD_HOST, 0},
    {"WINPOPUP:pc07/share", NETALERT_E_BAD_HOST, 0},
    {"WINPOPUP:pc07\n", NETALERT_E_BAD_HOST, 0},
    // Networks that no longer exist.
    {"ICQ:123456", NETALERT_E_NOT_SUPPORTED, 0},
    {"Messenger:ops@example.com", NETALERT_E_NOT_SUPPORTED, 0},
    // Not an entry of a known type: keywords are whole.
    {"NOCOLON", NETALERT_E_BAD_ENTRY, 0},
    {"Printer:x", NETALERT_E_BAD_ENTRY, 0},
    {"M:ops@example.com", NETALERT_E_BAD_ENTRY, 0},
    {":ops@example.com", NETALERT_E_BAD_ENTRY, 0},
    {"SMTP :ops@example.com", NETALERT_E_BAD_ENTRY, 0},
    // MAPI login entries.
    {"MAPIPROFILE:Default", NETALERT_E_BAD_LOGIN, 0},
    {"MAPIPROFILE:&stored", NETALERT_E_BAD_LOGIN, 0},
};

TEST(NetAlertSet, EachEntryIsCheckedForItsType) {
    for (const SEntryCase& c : kEntries) {
        SCOPED_TRACE(c.entry);
        // A fresh null handle for each row, so that the count of 1 below belongs to this entry
        // alone.
        HNETALERT set = nullptr;
        EXPECT_EQ(tskAddNetAlert(c.entry, &set), c.code);
        if (c.code != 0) {
            // The set is made only by an entry that is taken.
            EXPECT_EQ(set, nullptr);
            continue;
        }
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->dwCount, 1u);
        EXPECT_EQ(set->pRecipients[0].dwType, c.type);
        const std::string entry = c.entry;
        // What follows the first colon has to be kept unchanged: "PRNT:office/duplex" gives
        // "office/duplex".
        EXPECT_EQ(set->pRecipients[0].pszRecipient, entry.substr(entry.find(':') + 1));
        EXPECT_EQ(set->pszMAPIProfile, nullptr);
        tskFreeNetAlert(&set);
        EXPECT_EQ(set, nullptr);
    }
}

TEST(NetAlertSet, KeepsOrderSkipsRefusedEntriesAndTheLastLoginWins) {
    // Of the seven entries below, ICQ and "SMTP:bad" are refused and the two MAPIPROFILE entries
    // set the login, which leaves three recipients. The first entry is refused while the set is
    // still null, so "PRNT:office" is the one that makes it.
    HNETALERT set = nullptr;
    char stored[] = "pass;word";
    ASSERT_EQ(basCodeStringPassword(stored), 0u);
    // Built after the call above, so that the entry holds the coded text now in the array. It has
    // to be a named string, since the loop uses its c_str().
    const std::string login = std::string("MAPIPROFILE:Default&") + stored;
    // The test of all adds every entry and looks at no result.
    for (const char* entry : {"ICQ:123456", "PRNT:office", "MAPIPROFILE:First&x", "SMTP:bad",
                              "SMTP:ops@example.com", login.c_str(), "WINPOPUP:PC07"})
        tskAddNetAlert(entry, &set);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->dwCount, 3u);
    EXPECT_EQ(set->pRecipients[0].dwType, NETALERT_PRNT);
    EXPECT_STREQ(set->pRecipients[0].pszRecipient, "office");
    EXPECT_EQ(set->pRecipients[1].dwType, NETALERT_SMTP);
    EXPECT_STREQ(set->pRecipients[1].pszRecipient, "ops@example.com");
    EXPECT_EQ(set->pRecipients[2].dwType, NETALERT_WINPOPUP);
    EXPECT_STREQ(set->pszMAPIProfile, "Default");
    // The password is kept in its coded form, just as the entry gave it; the plain one is not
    // expected here.
    EXPECT_STREQ(set->pszMAPIPassword, stored);
    // A refused entry leaves a set that exists as it was.
    EXPECT_EQ(tskAddNetAlert("ICQ:1", &set), NETALERT_E_NOT_SUPPORTED);
    // The count is read again because the refused call was given the same handle.
    EXPECT_EQ(set->dwCount, 3u);
    tskFreeNetAlert(&set);
    EXPECT_EQ(set, nullptr);
}

TEST(NetAlertSet, ManyRecipientsAndNullArguments) {
    HNETALERT set = nullptr;
    // Enough entries to make the list grow many times over. The last one, at index 999, shows that
    // the order held.
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ(tskAddNetAlert(("SMTP:u" + std::to_string(n) + "@example.com").c_str(), &set),
                  0u);
    ASSERT_EQ(set->dwCount, 1000u);
    EXPECT_STREQ(set->pRecipients[999].pszRecipient, "u999@example.com");
    EXPECT_EQ(tskAddNetAlert(nullptr, &set), ERROR_INVALID_PARAMETER);
    // The address has the shape of the accepted "admin@localhost", so the null handle pointer is
    // the only thing wrong with this call.
    EXPECT_EQ(tskAddNetAlert("SMTP:a@b", nullptr), ERROR_INVALID_PARAMETER);
    tskFreeNetAlert(&set);
    // The first call set the handle to null, so this one gets a pointer to a null handle and the
    // next one a null pointer. Both have to return without doing harm.
    tskFreeNetAlert(&set);
    tskFreeNetAlert(nullptr);
}

} // namespace
