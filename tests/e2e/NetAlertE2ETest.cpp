// The alerts page end to end: cfgp-host drives the real page with the
// scripts of tests/e2e against a fresh product folder, tarvo-settings reads
// the profile afterwards, and the test alerts reach real receivers: a mail
// server on loopback and recording stand-ins of sendmail, lp and smbclient
// first on PATH.
#include "ProductFolder.h"

#include <RecordingPrograms.h>
#include <SmtpTestServer.h>

#include <base/NetAlert.h>
#include <cfgp/CfgResource.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const std::string kScripts = std::string(CFGP_SOURCE_DIR) + "/tests/e2e/";
// Must match the tree's label exactly, since scripts select a recipient by the path
// "heading/recipient".
const std::string kSmtpHeading = "Mail through the SMTP server";

// A test writes the profile first, lets the host run a script on the alerts page and then reads
// the stored list or what the receivers recorded. The order matters: the host loads the profile
// when it starts, so a later change to the file would not reach that run.
class NetAlertE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_product.Ok()) << m_product.Error(); }

    // Returns the raw outcome, for tests in which the script is meant to fail; Script and Inline
    // go through Check and demand status 0.
    SRunResult Host(const std::string& scriptPath) {
        return RunProgram(BuildProgram("cfgp-host"),
                          {"--home", m_product.Home(), "--script", scriptPath});
    }
    // Runs a script of tests/e2e, or an inline one; expects it to pass with result.
    void Script(const std::string& name, const std::string& result = "result 0\n") {
        Check(Host(kScripts + name), name, result);
    }
    void Inline(const std::string& script, const std::string& result = "result 0\n") {
        Check(Host(m_product.WriteFile("script.txt", script)), script, result);
    }
    // Uses EXPECT, so the test goes on after a failed script and its later checks still report
    // what was stored. The script's name or text and the host's errors are printed with the
    // failure.
    static void Check(const SRunResult& r, const std::string& what, const std::string& result) {
        EXPECT_EQ(r.status, 0) << what << "\n" << r.err;
        EXPECT_EQ(r.out, result) << what << "\n" << r.err;
    }

    std::string Profile(const std::string& section, const std::string& key) {
        SRunResult r = RunProgram(BuildProgram("tarvo-settings"),
                                  {"--home", m_product.Home(), "profile", "get", section, key});
        // Keeps a missing key apart from an empty one: a list without recipients is read as "",
        // not as "<absent>".
        if (r.status != 0)
            return "<absent>";
        while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r'))
            r.out.pop_back();
        return r.out;
    }
    std::string NetAlert() { return Profile("Common", "NetAlert"); }
    // The list ends with its own line end before more is added, so more can start with a new
    // section header, as the text from MailServer does.
    void WriteProfile(const std::string& netAlert, const std::string& more = "") {
        m_product.WriteProfile("[Common]\nNetAlert=" + netAlert + "\n" + more);
    }

    // A string of the English language module.
    std::string LanguageString(UINT nID) const {
        HMODULE lang = LoadLibraryA((m_product.Home() + "/Lang/1033/Lang.dll").c_str());
        // Stays an empty string if the module or the string cannot be loaded. Callers assert that
        // the text is not empty before they search for it, because a search for "" succeeds in
        // every text.
        char text[1024] = {};
        if (lang != nullptr) {
            LoadStringA(lang, nID, text, sizeof text);
            FreeLibrary(lang);
        }
        return text;
    }

    // The SMTP page's settings for the test server, with an optional login.
    static std::string MailServer(int port, const std::string& user = "",
                                  const std::string& password = "") {
        // Without a login both keys are still written, with empty values.
        return "[Communication]\nSMTPServer=127.0.0.1\nSMTPPort=" + std::to_string(port) +
               "\nSMTPFrom=scanner@example.com\nSMTPUserName=" + user +
               "\nSMTPUserPassword=" + password + "\n";
    }
    // Selects the recipient, sends its test and expects the error 21041 that
    // holds the code's meaning.
    void TestFails(const std::string& path, DWORD code, const std::string& meaning) {
        // The message text is checked while the box is open, before message 21041 deals with it. A
        // code of 5 with the meaning "X." would be looked for as "Error code 5: X.". The script
        // then cancels, so the profile stays as the test wrote it.
        Inline("wait 1034\npage 12532\nselect 1151 \"" + path + "\"\nclick 1135\n" +
                   "expect message contains \"Error code " + std::to_string(code) + ": " + meaning +
                   "\"\nmessage 21041\ncancel\n",
               "result 42011\n");
    }

    // Protected, because the derived fixture needs its folder while it is being constructed.
    CProductFolder m_product;
};

// ---- The tree, adding, editing, removing

TEST_F(NetAlertE2E, StoredListShowsGroupedAndIsWrittenBackInTypeOrder) {
    // The input mixes good and bad entries. Printer:x has an unknown type, NOCOLON has no colon
    // and ;; holds an empty entry: these three are dropped. Lower-case types and the short form m:
    // are accepted and come back as WINPOPUP, PRNT and MAPI. SMTP:a:b is split at its first colon,
    // so the recipient is a:b.
    WriteProfile("WINPOPUP:SERVER1;Printer:x;prnt:PRINTER2;;ICQ:123456;winpopup:PC07;NOCOLON;"
                 "m:Team;SMTP:a:b");
    Script("netalert_grouping.txt");
    // Entries are grouped by type, and within a type they keep their order: SERVER1 stays before
    // PC07 although other entries stood between them.
    EXPECT_EQ(NetAlert(), "WINPOPUP:SERVER1;WINPOPUP:PC07;MAPI:Team;SMTP:a:b;PRNT:PRINTER2;"
                          "ICQ:123456");
}

TEST_F(NetAlertE2E, EmptyListShowsSixCollapsedHeadingsAndStaysEmpty) {
    WriteProfile("");
    // The headings are there without any recipient. Closing with ok must not turn them into
    // entries.
    Inline("wait 1034\npage 12532\nexpect 1151 items \"LAN messages (WINPOPUP)\" "
           "\"Mail through the desktop (MAPI)\" \"" +
           kSmtpHeading +
           "\" \"Printers\" \"ICQ\" \"Messenger\"\n"
           "expect 1151 state \"Printers\" bold collapsed\nok\n");
    EXPECT_EQ(NetAlert(), "");
}

TEST_F(NetAlertE2E, AWrongChildListSaysWhatItFound) {
    // A failing check waits its full time-out, so one case stands for all.
    WriteProfile("PRNT:office;PRNT:hall");
    // The children are named in the wrong order on purpose: the list holds office before hall, and
    // order counts in the check.
    SRunResult r = Host(m_product.WriteFile(
        "script.txt", "wait 1034\npage 12532\nexpect 1151 children \"Printers\" \"hall\" "
                      "\"office\"\nok\n"));
    EXPECT_EQ(r.status, 1);
    // The script ends with ok, but the failed check stops it before that line and the dialog is
    // cancelled.
    EXPECT_EQ(r.out, "result 42011\n");
    EXPECT_NE(r.err.find("line 3: control 1151 item \"Printers\": expected children \"hall\" "
                         "\"office\", found \"office\" \"hall\""),
              std::string::npos)
        << r.err;
    EXPECT_EQ(NetAlert(), "PRNT:office;PRNT:hall");
}

TEST_F(NetAlertE2E, EveryAddCommandAddsUnderItsOwnHeading) {
    WriteProfile("");
    Script("netalert_add_every_type.txt");
    // The SMTP: entry with nothing behind the colon is an entry with an empty recipient and is
    // kept, unlike the empty text between two semicolons.
    EXPECT_EQ(NetAlert(), "WINPOPUP:PC07;MAPI:ops@example.com;SMTP:;SMTP:boss@example.com;"
                          "PRNT:office;ICQ:123456;Messenger:ops@example.com");
}

TEST_F(NetAlertE2E, EditKeepsTypeAndPlaceAndAHeadingIsNeverEditedOrRemoved) {
    WriteProfile("WINPOPUP:PC07;PRNT:office;PRNT:hall");
    Script("netalert_edit_remove.txt");
    // Three entries become two: the printers office and hall leave one entry, named basement, and
    // PC07 is untouched.
    EXPECT_EQ(NetAlert(), "WINPOPUP:PC07;PRNT:basement");
}

TEST_F(NetAlertE2E, CancelKeepsTheRecord) {
    // SMTP stands before WINPOPUP here, the reverse of the order in which the page writes types.
    // Even a save without any edit would therefore change the text and be noticed.
    WriteProfile("SMTP:ops@example.com;WINPOPUP:PC07");
    const std::string before = m_product.ReadProfile();
    Script("netalert_cancel.txt", "result 42011\n");
    EXPECT_EQ(m_product.ReadProfile(), before);
}

TEST_F(NetAlertE2E, LockHeldAtOkKeepsTheTextAsLoaded) {
    // The lock step comes after the page has been changed, so loading succeeds and it is the
    // saving that meets the lock.
    WriteProfile("SMTP:ops@example.com;WINPOPUP:PC07");
    const std::string before = m_product.ReadProfile();
    // The page's changes meet the lock in Update; nothing is written.
    Inline("wait 1034\npage 12532\nselect 1151 \"" + kSmtpHeading +
               "/ops@example.com\"\nclick 12505\nlock\nok\n",
           "result 1460\n");
    EXPECT_EQ(m_product.ReadProfile(), before);
}

TEST_F(NetAlertE2E, MapiLoginIsWrittenLastWithItsPasswordCoded) {
    WriteProfile("MAPI:ops@example.com");
    // The login dialog 30011 opens over the main one. The first ok closes just that dialog, the
    // script waits until 1034 is back, and the second ok saves the list.
    Inline("wait 1034\npage 12532\nclick 1074\nwait 30011\nexpect 1001 text \"\"\n"
           "type 1001 \"Default\"\ntype 1002 \"s3cr3t pass\"\nok\nwait 1034\nok\n");
    const std::string list = NetAlert();
    // The login is stored as one more entry behind the recipients, with & between the profile name
    // and the coded password.
    const std::string head = "MAPI:ops@example.com;MAPIPROFILE:Default&";
    ASSERT_EQ(list.compare(0, head.size(), head), 0) << list;
    const std::string stored = list.substr(head.size());
    // The coded password is as long as the plain one but differs from it.
    EXPECT_EQ(stored.size(), std::string("s3cr3t pass").size());
    EXPECT_NE(stored, "s3cr3t pass");
    // A semicolon would end the entry and an ampersand would be taken for the separator, so
    // neither may appear in the coded text. The password typed has a space in it, which must not
    // appear either.
    EXPECT_EQ(stored.find_first_of(";& "), std::string::npos) << stored;
    // The next opening shows the login plain again.
    Inline("wait 1034\npage 12532\nclick 1074\nwait 30011\nexpect 1001 text \"Default\"\n"
           "expect 1002 text \"s3cr3t pass\"\ncancel\nwait 1034\ncancel\n",
           "result 42011\n");
}

TEST_F(NetAlertE2E, DialogsRefuseOnlyWhatTheListCannotCarry) {
    WriteProfile("");
    Script("netalert_refusals.txt");
    // The recipient contains spaces and a colon and is no mail address, yet the dialog takes it
    // and the list stores it unchanged.
    EXPECT_EQ(NetAlert(), "SMTP:not an address: the task library checks that");
}

// ---- Test alerts

TEST_F(NetAlertE2E, TestOfOneRecipientReachesTheMailServerAlone) {
    const std::string records = m_product.Root() + "/mails";
    // The folder is made before the server starts, since the server is handed it for its records.
    std::filesystem::create_directory(records);
    CSmtpTestServer server;
    ASSERT_TRUE(server.Start(records));
    // The port is known only once the server has started, so the profile is written after that.
    // Two SMTP recipients are listed so that a test sent to both would show.
    WriteProfile("SMTP:ops@example.com;SMTP:boss@example.com;MAPIPROFILE:Default&x",
                 MailServer(server.Port()));
    Script("netalert_test_one.txt", "result 42011\n");
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, "scanner@example.com");
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"ops@example.com"});
    EXPECT_EQ(mails[0].login, "");
    EXPECT_EQ(mails[0].Header("Subject"), "test");
    const std::string text = LanguageString(IDS_NETALERT_TEST_TEXT);
    // Guards the search below, which an empty text would pass without proving anything.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(mails[0].Body().find(text), std::string::npos) << mails[0].Body();
}

TEST_F(NetAlertE2E, TestWithLoginAndTheFailuresShowTheirCode) {
    const std::string records = m_product.Root() + "/mails";
    std::filesystem::create_directory(records);
    CSmtpTestServer server;
    CSmtpTestServer::SOptions options;
    // With a user and password set, the server expects this login, and the three runs below differ
    // in the mail settings they bring.
    options.user = "scanner";
    options.password = "right";
    ASSERT_TRUE(server.Start(records, options));
    WriteProfile("SMTP:ops@example.com", MailServer(server.Port(), "scanner", "right"));
    Script("netalert_test_one.txt", "result 42011\n");
    ASSERT_EQ(server.Mails().size(), 1u);
    EXPECT_EQ(server.Mails()[0].login, "scanner");

    // Just the password changes, so the failure can be put down to the login.
    WriteProfile("SMTP:ops@example.com", MailServer(server.Port(), "scanner", "wrong"));
    TestFails(kSmtpHeading + "/ops@example.com", NETALERT_E_SMTP_LOGIN,
              "The mail server refused the login.");
    EXPECT_EQ(server.RefusedLogins(), 1);

    // Nothing listens on this port, so the connection itself is refused and no login is tried.
    WriteProfile("SMTP:ops@example.com", MailServer(ClosedLoopbackPort()));
    TestFails(kSmtpHeading + "/ops@example.com", NETALERT_E_SMTP_REFUSED,
              "Connection refused by the mail server.");
    // Still the one mail from the first run: neither of the two failures delivered anything.
    EXPECT_EQ(server.Mails().size(), 1u);
}

class NetAlertProgramsE2E : public NetAlertE2E {
protected:
    NetAlertProgramsE2E() : m_programs(m_product.Root() + "/programs") {
        for (const char* name : {"sendmail", "lp", "smbclient"})
            m_programs.Install(name);
        m_programs.PutFirstOnPath();
    }
    CRecordingPrograms m_programs;
};

TEST_F(NetAlertProgramsE2E, TestOfAllReachesEveryProgramAndSkipsRefusedEntries) {
    // Six entries, of which three can be sent. ICQ and Messenger are not supported, and a queue
    // name with a space is refused; these must not keep the others from being sent.
    WriteProfile("MAPI:ops@example.com;PRNT:office;WINPOPUP:PC07;ICQ:123456;"
                 "Messenger:ops@example.com;PRNT:bad queue");
    // The login is typed in but not saved, as the script ends with cancel. The test alert
    // therefore works with what the page holds at that moment.
    Inline("wait 1034\npage 12532\nclick 1074\nwait 30011\ntype 1001 \"Default\"\n"
           "type 1002 \"secret\"\nok\nwait 1034\nclick 12507\nmessage 21040\ncancel\n",
           "result 42011\n");
    const std::string text = LanguageString(IDS_NETALERT_TEST_TEXT);
    ASSERT_FALSE(text.empty());
    const auto lp = m_programs.Runs("lp");
    // One run and not two: the entry "bad queue" did not start lp.
    ASSERT_EQ(lp.size(), 1u);
    EXPECT_EQ(lp[0].args, (std::vector<std::string>{"-d", "office", "-t", "test"}));
    // lp gets the text with a line end, while smbclient below gets it without one.
    EXPECT_EQ(lp[0].input, text + "\n");
    const auto smbclient = m_programs.Runs("smbclient");
    ASSERT_EQ(smbclient.size(), 1u);
    EXPECT_EQ(smbclient[0].args, (std::vector<std::string>{"-N", "-M", "PC07"}));
    EXPECT_EQ(smbclient[0].input, text);
    const auto sendmail = m_programs.Runs("sendmail");
    ASSERT_EQ(sendmail.size(), 1u);
    EXPECT_NE(sendmail[0].input.find("To: ops@example.com\n"), std::string::npos);
    EXPECT_NE(sendmail[0].input.find(text), std::string::npos);
    // Neither the profile name nor the password goes to the mail system.
    EXPECT_EQ(sendmail[0].input.find("Default"), std::string::npos);
    EXPECT_EQ(sendmail[0].input.find("secret"), std::string::npos);
}

TEST_F(NetAlertProgramsE2E, TestOfOneSendsOnlyTheSelectedRecipient) {
    // Each program has a recipient in the list, so an alert sent too widely would show up in one
    // of the records.
    WriteProfile("PRNT:office;PRNT:hall;WINPOPUP:PC07;MAPIPROFILE:Default&x");
    Inline("wait 1034\npage 12532\nselect 1151 \"Printers/hall\"\nclick 1135\nmessage 21040\n"
           "cancel\n",
           "result 42011\n");
    const auto lp = m_programs.Runs("lp");
    ASSERT_EQ(lp.size(), 1u);
    EXPECT_EQ(lp[0].args, (std::vector<std::string>{"-d", "hall", "-t", "test"}));
    EXPECT_TRUE(m_programs.Runs("smbclient").empty());
    EXPECT_TRUE(m_programs.Runs("sendmail").empty());
}

TEST_F(NetAlertProgramsE2E, RefusedRecipientMissingProgramAndEmptyListShowTheirCode) {
    WriteProfile("PRNT:bad queue;ICQ:123456;WINPOPUP:PC07");
    // The task library refuses the entry; nothing is started.
    TestFails("Printers/bad queue", NETALERT_E_BAD_QUEUE,
              "The alert recipient is not a valid printer queue name.");
    TestFails("ICQ/123456", NETALERT_E_NOT_SUPPORTED,
              "Alerts over ICQ and Messenger are not supported: those networks no longer exist.");
    // The first failure came from checking the name, before lp was run.
    EXPECT_TRUE(m_programs.Runs("lp").empty());
    // Without smbclient anywhere on PATH.
    CRecordingPrograms empty(m_product.Root() + "/empty");
    // The fixture's folder on PATH holds an smbclient, so merely putting an empty folder ahead of
    // it would still let that one be found. The test counts on the argument true to keep the rest
    // of PATH out.
    empty.PutFirstOnPath(true);
    TestFails("LAN messages (WINPOPUP)/PC07", NETALERT_E_SMBCLIENT_MISSING,
              "smbclient is not installed: LAN messages need the Samba client.");
    // Nothing in the list: the test of all has no recipient.
    WriteProfile("");
    // TestFails cannot be used here because it selects a recipient first, and the list has none.
    // Button 12507 tests the whole list.
    Inline("wait 1034\npage 12532\nclick 12507\nexpect message contains \"Error code " +
               std::to_string(NETALERT_E_NO_RECIPIENT) +
               ": The alert has no recipient.\"\nmessage 21041\ncancel\n",
           "result 42011\n");
}

// ---- Screenshots for the documentation (CFGP_SCREENSHOT_DIR set).

TEST_F(NetAlertE2E, Screenshots) {
    const char* keep = std::getenv("CFGP_SCREENSHOT_DIR");
    // Without the variable the pictures go to the test's own folder, so the checks below run in
    // either case.
    const std::string dir = keep ? std::string(keep) : m_product.Root();
    WriteProfile("WINPOPUP:PC07;MAPI:ops@example.com;SMTP:security@example.com;"
                 "SMTP:admin@example.com;PRNT:office");
    // Each dialog is cancelled and 1034 waited for before the next step, so that the following
    // click goes to the main dialog again.
    Inline("wait 1034\npage 12532\nselect 1151 \"" + kSmtpHeading +
               "/security@example.com\"\nscreenshot \"" + dir +
               "/page-netalert.png\"\nclick 1020\nwait 30010\nscreenshot \"" + dir +
               "/dialog-netalert-recipient.png\"\ncancel\nwait 1034\nclick 1074\nwait 30011\n"
               "type 1001 \"Default\"\ntype 1002 \"not-a-real-one\"\nscreenshot \"" +
               dir + "/dialog-netalert-mapi.png\"\ncancel\nwait 1034\ncancel\n",
           "result 42011\n");
    for (const char* name :
         {"page-netalert.png", "dialog-netalert-recipient.png", "dialog-netalert-mapi.png"}) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        // Declared inside the loop, so a picture that is missing cannot pass with the bytes of the
        // one before.
        char sig[8] = {};
        in.read(sig, 8);
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << name;
    }
}

} // namespace
