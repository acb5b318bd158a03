// The recipient list format: reading, writing and the limits of the field.
#include <NetAlertList.h>

#include <base/kivBase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stored form of a password under this test's program folder.
std::string Stored(const std::string& plain) {
    // The coding works in place on the copy's own bytes and does not change the string's size, so
    // this relies on the stored form being as long as the plain one;
    // BuildGroupsByTypeKeepsOrderAndDropsUnknownTypes checks that with 11 bytes.
    std::string text = plain;
    // EXPECT rather than ASSERT, because an ASSERT can only return from a function without a
    // result.
    EXPECT_EQ(basCodeStringPassword(text.data()), 0u);
    return text;
}

// "{pw1}" and "{pw2}" in a case stand for the stored forms of these two.
const char kPassword1[] = "s3cret pass";
// Holds both separators of the format: written plain, the ';' would end the login entry in the
// middle of the password.
const char kPassword2[] = "other;&one";

// Makes a case's text comparable at run time, since the stored forms are computed and not spelled
// out in the table.
std::string WithStored(std::string text) {
    for (const auto& [mark, plain] :
         {std::pair<std::string, std::string>{"{pw1}", kPassword1}, {"{pw2}", kPassword2}}) {
        // The search starts again from the front after a replacement, so it ends only because a
        // stored form does not contain the mark itself.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), Stored(plain));
    }
    return text;
}

// The bar after each recipient keeps an empty one visible: "SMTP:" gives "2=|", while no
// recipients at all give "".
std::string Describe(const std::vector<SNetAlertRecipient>& recipients) {
    std::string text;
    for (const SNetAlertRecipient& r : recipients)
        text += std::to_string(r.nType) + "=" + r.strText + "|";
    return text;
}

// Parse, then build and join: the recipients read, the login read, and the text written back.
struct SListCase {
    const char* name;
    // May hold the password marks; they are replaced before parsing.
    const char* text;
    const char* recipients; // type=text| in order of appearance
    const char* profile;
    // The plain password as the parser returns it, so no marks belong here.
    const char* password;
    // Recipients grouped by type number, with the login entry behind them; marks are allowed.
    const char* written;
};

// Seven pieces, of which four survive: "Printer" is no beginning of a keyword, the fifth separator
// pair encloses nothing, and NOCOLON has no colon. When written back, PC07 moves up behind SERVER1
// because both are type 0.
const char kWorked[] = "WINPOPUP:SERVER1;Printer:x;prnt:PRINTER2;;ICQ:123456;winpopup:PC07;NOCOLON";

// The rows fix how a keyword is matched: without regard to case, by its beginning, against a
// reading order that starts with MAPI and is not the order of the type numbers. So "" and "m" give
// MAPI, "ME" gives Messenger and "MAPIP" the login, while "MAPIX" matches nothing. The first colon
// ends the keyword, so later colons belong to the text. An '&' has a meaning only in the login
// entry, which is dropped without one but kept with an empty password behind it.
const SListCase kListCases[] = {
    {"worked example", kWorked, "0=SERVER1|3=PRINTER2|4=123456|0=PC07|", "", "",
     "WINPOPUP:SERVER1;WINPOPUP:PC07;PRNT:PRINTER2;ICQ:123456"},
    {"login entry first, written last",
     "MAPIPROFILE:Default&{pw1};WINPOPUP:SERVER1;Printer:x;prnt:PRINTER2;;ICQ:123456;"
     "winpopup:PC07;NOCOLON",
     "0=SERVER1|3=PRINTER2|4=123456|0=PC07|", "Default", kPassword1,
     "WINPOPUP:SERVER1;WINPOPUP:PC07;PRNT:PRINTER2;ICQ:123456;MAPIPROFILE:Default&{pw1}"},
    {"empty keyword and a shortened one are MAPI", ":Team;m:Team;MAPIX:Team", "1=Team|1=Team|", "",
     "", "MAPI:Team;MAPI:Team"},
    {"shortened login keyword", "MAPIPROF:Default&{pw1}", "", "Default", kPassword1,
     "MAPIPROFILE:Default&{pw1}"},
    {"shortened keywords take the first in reading order",
     "ME:m;P:p;I:i;S:s;W:w;MAP:map;MAPIP:Prof&{pw1}", "5=m|3=p|4=i|2=s|0=w|1=map|", "Prof",
     kPassword1, "WINPOPUP:w;MAPI:map;SMTP:s;PRNT:p;ICQ:i;Messenger:m;MAPIPROFILE:Prof&{pw1}"},
    {"keywords in any case, longer ones never match",
     "sMtP:a@b;MESSENGER:x;SMTPS:no;MessengerX:no;MAPIPROFILEX:no&x;PRNTER:no", "2=a@b|5=x|", "",
     "", "SMTP:a@b;Messenger:x"},
    {"empty recipient", "SMTP:", "2=|", "", "", "SMTP:"},
    {"recipient holds colon", "SMTP:a:b", "2=a:b|", "", "", "SMTP:a:b"},
    {"semicolon ends the recipient", "WINPOPUP:A;B", "0=A|", "", "", "WINPOPUP:A"},
    {"login without ampersand", "MAPIPROFILE:Default", "", "", "", ""},
    {"two login entries, the second wins",
     "MAPIPROFILE:First&{pw1};SMTP:ops@example.com;MAPIPROFILE:Second&{pw2}", "2=ops@example.com|",
     "Second", kPassword2, "SMTP:ops@example.com;MAPIPROFILE:Second&{pw2}"},
    {"empty password", "MAPIPROFILE:Default&", "", "Default", "", "MAPIPROFILE:Default&"},
    {"profile holds colon, recipient holds ampersand", "MAPIPROFILE:a:b&{pw1};SMTP:x&y", "2=x&y|",
     "a:b", kPassword1, "SMTP:x&y;MAPIPROFILE:a:b&{pw1}"},
    {"empty text", "", "", "", "", ""},
    {"multi-byte texts", "PRNT:Büro;SMTP:jörg@exämple.de;WINPOPUP:日本",
     "3=Büro|2=jörg@exämple.de|0=日本|", "", "", "WINPOPUP:日本;SMTP:jörg@exämple.de;PRNT:Büro"},
    {"a broken sequence does not hide a separator", "PRNT:a\xE3;SMTP:b\xC3", "3=a\xE3|2=b\xC3|", "",
     "", "SMTP:b\xC3;PRNT:a\xE3"},
};

TEST(NetAlertList, ParseBuildAndJoin) {
    for (const SListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        const std::string text = WithStored(c.text);
        // Parsing has to decode the password in a copy; decoding it in the caller's text would
        // show up as a difference here.
        const std::string before = text;
        const SNetAlertList list = ParseNetAlertList(text.c_str());
        EXPECT_EQ(text, before);
        EXPECT_EQ(Describe(list.recipients), c.recipients);
        EXPECT_EQ(list.strMAPIProfile, c.profile);
        EXPECT_EQ(list.strMAPIPassword, c.password);

        // Building codes the password, and this checks that the caller's plain one is not
        // overwritten by it.
        const std::string plainBefore = list.strMAPIPassword;
        const std::vector<std::string> entries =
            BuildNetAlertEntries(list.recipients, list.strMAPIProfile, list.strMAPIPassword);
        EXPECT_EQ(list.strMAPIPassword, plainBefore);
        // Comparing with a freshly coded text needs the coding to give the same result for the
        // same password each time.
        const std::string written = WithStored(c.written);
        EXPECT_EQ(JoinNetAlertEntries(entries), written);
        char field[512];
        // The filling makes a missing terminator visible, also for the case with no entries, where
        // the field must still become the empty text.
        std::memset(field, 'x', sizeof field);
        // This overload returns the number of entries written, which is the full number here
        // because the texts of the table fit into 512 bytes.
        EXPECT_EQ(JoinNetAlertEntries(entries, field, sizeof field), entries.size());
        EXPECT_EQ(std::string(field), written);

        // What was written reads back as it was built.
        const SNetAlertList again = ParseNetAlertList(written.c_str());
        // Written text is already grouped, so a second pass through parse, build and join must
        // leave it unchanged.
        EXPECT_EQ(JoinNetAlertEntries(BuildNetAlertEntries(again.recipients, again.strMAPIProfile,
                                                           again.strMAPIPassword)),
                  written);
    }
}

TEST(NetAlertList, KeywordsOfTypes) {
    // The position is the type number. The comparison respects case, so "Messenger" must keep its
    // mixed spelling.
    const char* const expected[] = {"WINPOPUP", "MAPI", "SMTP", "PRNT", "ICQ", "Messenger"};
    for (int n = 0; n < 6; ++n)
        EXPECT_STREQ(GetAlertTypeKeyword(n), expected[n]);
    // The neighbours on both sides of the range 0 to 5 give null instead of reading outside the
    // table.
    EXPECT_EQ(GetAlertTypeKeyword(-1), nullptr);
    EXPECT_EQ(GetAlertTypeKeyword(6), nullptr);
}

TEST(NetAlertList, BuildGroupsByTypeKeepsOrderAndDropsUnknownTypes) {
    // The types are mixed on purpose: type 0 must come before type 3 in the result, while w1 stays
    // before w2 and p1 before p2. The types 7 and -1 vanish without an error.
    const std::vector<SNetAlertRecipient> recipients = {
        {NETALERT_TYPE_PRNT, "p1"}, {NETALERT_TYPE_WINPOPUP, "w1"}, {7, "lost"},
        {NETALERT_TYPE_PRNT, "p2"}, {NETALERT_TYPE_WINPOPUP, "w2"}, {-1, "lost"}};
    EXPECT_EQ(JoinNetAlertEntries(BuildNetAlertEntries(recipients, "", "ignored")),
              "WINPOPUP:w1;WINPOPUP:w2;PRNT:p1;PRNT:p2");
    // A password without a profile writes no login entry.
    EXPECT_TRUE(BuildNetAlertEntries({}, "", "secret").empty());
    // The stored form holds neither the plain password nor a separator.
    const std::vector<std::string> login = BuildNetAlertEntries({}, "Default", "pass;word&x");
    ASSERT_EQ(login.size(), 1u);
    const std::string stored = login[0].substr(std::strlen("MAPIPROFILE:Default&"));
    EXPECT_EQ(stored.size(), std::strlen("pass;word&x"));
    EXPECT_EQ(stored.find_first_of(";&"), std::string::npos);
    // The head "MAPIPROFILE:Default&" does not contain "pass", so a hit could only come from the
    // password.
    EXPECT_EQ(login[0].find("pass"), std::string::npos);
}

// Entries of n bytes each until total bytes of joined text.
std::vector<std::string> EntriesOf(std::size_t total, std::size_t each) {
    std::vector<std::string> entries;
    // Length of the joined text so far: the first entry counts alone, later ones with the
    // separator before them.
    std::size_t used = 0;
    // The total is met exactly only if total + 1 is a multiple of each + 1, as with 32768 = 2048 *
    // 16; otherwise the last entry overshoots it.
    for (int n = 0; used < total; ++n) {
        std::string entry = "SMTP:" + std::to_string(n) + "@";
        // Pads to the wanted length. The longest head used here, "SMTP:2047@", has 10 bytes and
        // fits into 15, so the numbers stay whole.
        entry.resize(each, 'x');
        used += (entries.empty() ? 0 : 1) + entry.size();
        entries.push_back(entry);
    }
    return entries;
}

TEST(NetAlertList, JoinWritesOnlyWholeEntriesIntoTheField) {
    // Includes the terminator, so the text itself can have 32767 bytes.
    const std::size_t kField = 32768;
    // The field sits inside a larger block whose bytes after the field must stay.
    const std::size_t kGuard = 256;
    std::unique_ptr<char[]> block(new char[kField + kGuard]);
    char* field = block.get();

    // 2048 entries of 15 bytes and their separators: exactly 32767 bytes.
    const std::vector<std::string> exact = EntriesOf(32767, 15);
    ASSERT_EQ(JoinNetAlertEntries(exact).size(), 32767u);
    std::memset(field, '#', kField + kGuard);
    EXPECT_EQ(JoinNetAlertEntries(exact, field, kField), exact.size());
    EXPECT_EQ(std::strlen(field), 32767u);
    // One byte more: the last entry does not fit and is left out whole.
    std::vector<std::string> over = exact;
    // The joined text now has 32768 bytes, which leaves no room for the terminator.
    over.back() += "y";
    std::memset(field, '#', kField + kGuard);
    EXPECT_EQ(JoinNetAlertEntries(over, field, kField), over.size() - 1);
    // The missing 16 bytes are the last entry's original 15 and its separator, giving 32751; no
    // separator may be left at the end.
    EXPECT_EQ(std::strlen(field), 32767u - 16u);
    EXPECT_EQ(std::string(field),
              JoinNetAlertEntries(std::vector<std::string>(over.begin(), over.end() - 1)));
    for (std::size_t i = kField; i < kField + kGuard; ++i)
        ASSERT_EQ(field[i], '#') << i;

    // Far too many recipients: a prefix of whole entries, and reading it gives them back.
    std::vector<SNetAlertRecipient> many;
    // With more than 20 bytes per entry these need over 100000 bytes, far more than the field has.
    for (int n = 0; n < 5000; ++n)
        many.push_back({NETALERT_TYPE_SMTP, "user" + std::to_string(n) + "@example.com"});
    const std::vector<std::string> entries = BuildNetAlertEntries(many, "Default", kPassword1);
    std::memset(field, '#', kField + kGuard);
    const std::size_t written = JoinNetAlertEntries(entries, field, kField);
    ASSERT_LT(written, entries.size());
    ASSERT_LE(std::strlen(field), 32767u);
    EXPECT_EQ(std::string(field), JoinNetAlertEntries(std::vector<std::string>(
                                      entries.begin(), entries.begin() + written)));
    for (std::size_t i = kField; i < kField + kGuard; ++i)
        ASSERT_EQ(field[i], '#') << i;
    const SNetAlertList back = ParseNetAlertList(field);
    // The login entry comes last and is among those left out, so the entries written are
    // recipients only and the two counts agree.
    ASSERT_EQ(back.recipients.size(), written);
    EXPECT_EQ(back.recipients.back().strText, many[written - 1].strText);

    // A field too small for any entry holds the empty text.
    char tiny[4] = {'#', '#', '#', '#'};
    // The entry needs 9 bytes with its terminator, and a cut one must not be written.
    EXPECT_EQ(JoinNetAlertEntries({"SMTP:a@b"}, tiny, sizeof tiny), 0u);
    EXPECT_EQ(tiny[0], '\0');
}

TEST(NetAlertList, ParseReadsNoMoreThanTheField) {
    // A full field without a terminator: the reader stops at 32767 bytes.
    const std::size_t kField = 32768;
    std::unique_ptr<char[]> field(new char[kField]);
    const std::string entry = "PRNT:q;";
    for (std::size_t i = 0; i < kField; ++i)
        field[i] = entry[i % entry.size()];
    const SNetAlertList list = ParseNetAlertList(field.get());
    // The limit falls on the end of a 7-byte entry: 32767 = 7 * 4681, so 4681 recipients are
    // expected, and the byte behind them would begin another.
    EXPECT_EQ(list.recipients.size(), (32767 + entry.size() - 1) / entry.size());
}

TEST(NetAlertList, LongLoginEntryIsKeptWhole) {
    // Far beyond a 260-character entry and a 50-byte profile name.
    const std::string profile(300, 'P');
    // The separators stand at the very end, so a password cut short or split there would be
    // noticed.
    const std::string password = std::string(120, 'w') + ";&";
    const std::vector<std::string> entries =
        BuildNetAlertEntries({{NETALERT_TYPE_SMTP, "ops@example.com"}}, profile, password);
    ASSERT_EQ(entries.size(), 2u);
    // The login is the second entry, behind the recipient: 13 + 300 + 122 = 435 bytes.
    EXPECT_EQ(entries[1].size(), std::strlen("MAPIPROFILE:&") + profile.size() + password.size());
    const SNetAlertList back = ParseNetAlertList(JoinNetAlertEntries(entries).c_str());
    EXPECT_EQ(back.strMAPIProfile, profile);
    EXPECT_EQ(back.strMAPIPassword, password);
    ASSERT_EQ(back.recipients.size(), 1u);
}

} // namespace
