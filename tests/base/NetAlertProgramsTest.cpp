// MAPI, PRNT and WINPOPUP alerts reach the programs that deliver them, here
// recording stand-ins of sendmail, lp and smbclient first on PATH.
#include "StoreEnv.h"

#include <RecordingPrograms.h>

#include <base/kivBase.h>
#include <task/kivTask.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace {

using Args = std::vector<std::string>;

// Two lines, a letter beyond ASCII and no line break at the end. The missing break lets a test see
// who adds one: the input of lp and of sendmail ends in a newline, that of smbclient does not.
const char kMessage[] = "This is a test alert.\nSecond line: ü";

// A test fills m_set through Add, hands it to basNetAlert through Send, then asks m_programs what
// each program was started with and what it read. The order of the members matters: m_programs is
// built from a folder of m_env, so m_env must come first.
class NetAlertPrograms : public ::testing::Test {
protected:
    NetAlertPrograms() : m_programs((m_env.Root() / "programs").string()) {
        for (const char* name : {"sendmail", "lp", "smbclient"})
            m_programs.Install(name);
        m_programs.PutFirstOnPath();
    }
    ~NetAlertPrograms() override { tskFreeNetAlert(&m_set); }

    // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
    // with the entries added so far.
    void Add(std::initializer_list<const char*> entries) {
        for (const char* entry : entries)
            ASSERT_EQ(tskAddNetAlert(entry, &m_set), 0u) << entry;
    }

    DWORD Send(const std::string& message = kMessage) {
        return basNetAlert(m_set, "test", message.c_str(), 0);
    }

    CStoreEnv m_env;
    CRecordingPrograms m_programs;
    HNETALERT m_set = nullptr;
};

// One set holds all three types, and each program must have run exactly once, so no recipient is
// handed to the wrong program or served twice.
TEST_F(NetAlertPrograms, EachTypeReachesItsProgramWithRecipientAndMessage) {
    Add({"PRNT:office", "MAPI:ops@example.com", "WINPOPUP:PC07"});
    ASSERT_EQ(Send(), 0u);

    const auto lp = m_programs.Runs("lp");
    ASSERT_EQ(lp.size(), 1u);
    EXPECT_EQ(lp[0].args, (Args{"-d", "office", "-t", "test"}));
    // The message has no line break of its own at the end, so one is added for the printer.
    EXPECT_EQ(lp[0].input, std::string(kMessage) + "\n");

    const auto smbclient = m_programs.Runs("smbclient");
    ASSERT_EQ(smbclient.size(), 1u);
    EXPECT_EQ(smbclient[0].args, (Args{"-N", "-M", "PC07"}));
    EXPECT_EQ(smbclient[0].input, kMessage);

    const auto sendmail = m_programs.Runs("sendmail");
    ASSERT_EQ(sendmail.size(), 1u);
    // With -t sendmail takes the recipients from the headers, which is why the address is looked
    // for in the To line below and not among the arguments. With -i a line holding a lone dot does
    // not end the mail.
    EXPECT_EQ(sendmail[0].args, (Args{"-t", "-i"}));
    const std::string& mail = sendmail[0].input;
    // The first empty line parts the headers from the text. The index is that of the first of the
    // two newlines, so the text starts at blank + 2.
    const auto blank = mail.find("\n\n");
    ASSERT_NE(blank, std::string::npos);
    // Puts a newline before the first header and keeps the one after the last, so a search for
    // "\nName: value\n" matches whole lines only, at both ends too. For "To: a\n\nhi" blank is 5
    // and headers becomes "\nTo: a\n".
    const std::string headers = "\n" + mail.substr(0, blank + 1);
    EXPECT_NE(headers.find("\nTo: ops@example.com\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("\nSubject: test\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("\nContent-Type: text/plain; charset=UTF-8\n"), std::string::npos);
    // The mail system gives the local sender; no line ends in CR.
    EXPECT_EQ(headers.find("\nFrom:"), std::string::npos) << headers;
    EXPECT_EQ(mail.find('\r'), std::string::npos);
    EXPECT_EQ(mail.substr(blank + 2), "This is a test alert.\nSecond line: ü\n");
}

TEST_F(NetAlertPrograms, MissingProgramsHaveTheirCodes) {
    // Nothing but an empty folder on PATH.
    CRecordingPrograms empty((m_env.Root() / "empty").string());
    empty.PutFirstOnPath(true);
    const struct {
        const char* entry;
        DWORD code;
    } cases[] = {
        {"PRNT:office", NETALERT_E_LP_MISSING},
        {"WINPOPUP:PC07", NETALERT_E_SMBCLIENT_MISSING},
        {"MAPI:ops@example.com", NETALERT_E_SENDMAIL_MISSING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        if (c.code == NETALERT_E_SENDMAIL_MISSING &&
            (access("/usr/sbin/sendmail", X_OK) == 0 || access("/usr/lib/sendmail", X_OK) == 0))
            continue; // found where mail systems put it, outside PATH
        // Each case needs a set of its own. With the printer of the first case still in it, the
        // second could return the code of lp instead of that of smbclient.
        tskFreeNetAlert(&m_set);
        Add({c.entry});
        EXPECT_EQ(Send(), c.code);
        ASSERT_NE(Win32ErrorText(c.code), nullptr);
    }
    EXPECT_STREQ(Win32ErrorText(NETALERT_E_SENDMAIL_MISSING),
                 "sendmail is not installed: the desktop has no mail system to send MAPI alerts.");
    // A file of that name that cannot be run is no program.
    CStoreEnv::WriteFile(empty.BinFolder() + "/lp", "#!/bin/sh\n");
    // Starts afresh once more, as the set still holds the recipient of the last case that was run.
    tskFreeNetAlert(&m_set);
    Add({"PRNT:office"});
    EXPECT_EQ(Send(), NETALERT_E_LP_MISSING);
}

// Two of three programs fail, and the one that works is added last, so its run shows that the
// failures before it did not end the loop over the recipients.
TEST_F(NetAlertPrograms, FailureOfOneIsReportedAndTheOthersStillRun) {
    m_programs.Install("lp", 1);
    m_programs.Install("smbclient", 2);
    Add({"WINPOPUP:PC07", "PRNT:office", "MAPI:ops@example.com"});
    // Both lp and smbclient fail, but one code can be returned. It is that of smbclient, whose
    // entry was added first.
    EXPECT_EQ(Send(), NETALERT_E_SMBCLIENT_FAILED);
    EXPECT_EQ(m_programs.Runs("smbclient").size(), 1u);
    EXPECT_EQ(m_programs.Runs("lp").size(), 1u);
    EXPECT_EQ(m_programs.Runs("sendmail").size(), 1u);
}

TEST_F(NetAlertPrograms, LongInputsAndProgramsThatDoNotReadIt) {
    // More than any pipe holds, with a line longer than mail allows.
    std::string big;
    while (big.size() < (1u << 20))
        big += "line " + std::to_string(big.size()) + "\n";
    big += std::string(2000, 'z') + "\n";
    Add({"PRNT:office", "MAPI:ops@example.com"});
    ASSERT_EQ(Send(big), 0u);
    // Nothing is added here: the text already ends in a line break, unlike kMessage, which gets
    // one.
    EXPECT_EQ(m_programs.Runs("lp").at(0).input, big);
    const std::string mail = m_programs.Runs("sendmail").at(0).input;
    EXPECT_NE(mail.find("\nContent-Transfer-Encoding: quoted-printable\n"), std::string::npos);
    // A line of mail may hold 998 characters besides its line end. The 2000 in a row must
    // therefore have been broken up, which quoted-printable can do without changing the text that
    // the reader sees.
    EXPECT_EQ(mail.find(std::string(999, 'z')), std::string::npos);

    // A program that ends without reading what it is given: its status decides,
    // and the write to it does not end this process with SIGPIPE.
    m_programs.Install("lp", 0, false);
    // The default action ends the process. It is set here because a test runner may have left the
    // signal ignored, and the test would then pass whatever the sender does.
    const auto before = signal(SIGPIPE, SIG_DFL);
    const DWORD code = Send(big);
    // Put back before the ASSERT, which may leave the test and would otherwise leave the changed
    // action to the tests that follow.
    signal(SIGPIPE, before);
    ASSERT_EQ(code, 0u);
    // Index 1, because the run of the first Send is still on record at index 0.
    EXPECT_EQ(m_programs.Runs("lp").at(1).input, "");
}

TEST_F(NetAlertPrograms, RecipientThatCouldChangeTheCommandIsRefused) {
    // A set made by hand, past the task library's checks.
    char option[] = "-dother";
    // As a To header this would add a second header line, and sendmail -t would also mail the
    // address in it. In the same way lp would take "-dother" for an option, and the blanks in the
    // host would let more than a name through.
    char header[] = "ops@example.com\nBcc: everyone@example.com";
    char host[] = "PC07 -U admin";
    NETALERT_RECIPIENT recipients[] = {
        {NETALERT_PRNT, option}, {NETALERT_MAPI, header}, {NETALERT_WINPOPUP, host}};
    // Lives on the stack together with its recipients, so it must not go to tskFreeNetAlert. The
    // set that the fixture frees stays null in this test.
    NETALERT_SET set = {3, 3, recipients, nullptr, nullptr};
    // All three recipients are bad, and the code is that of the first one, the print queue. The
    // empty records below show that the other two were refused as well.
    EXPECT_EQ(basNetAlert(&set, "test", kMessage, 0), NETALERT_E_BAD_QUEUE);
    EXPECT_TRUE(m_programs.Runs("lp").empty());
    EXPECT_TRUE(m_programs.Runs("sendmail").empty());
    EXPECT_TRUE(m_programs.Runs("smbclient").empty());
}

TEST(NetAlertCodes, EveryCodeHasAMeaning) {
    // The list is kept by hand: a new code is checked only once it is added here.
    for (DWORD code :
         {NETALERT_E_BAD_ENTRY,        NETALERT_E_BAD_ADDRESS,       NETALERT_E_BAD_QUEUE,
          NETALERT_E_BAD_HOST,         NETALERT_E_NOT_SUPPORTED,     NETALERT_E_BAD_LOGIN,
          NETALERT_E_NO_RECIPIENT,     NETALERT_E_BAD_TEXT,          NETALERT_E_NO_SMTP_SERVER,
          NETALERT_E_BAD_SMTP_SERVER,  NETALERT_E_BAD_SMTP_PORT,     NETALERT_E_BAD_SENDER,
          NETALERT_E_SMTP_RESOLVE,     NETALERT_E_SMTP_REFUSED,      NETALERT_E_SMTP_UNREACHABLE,
          NETALERT_E_SMTP_TIMEOUT,     NETALERT_E_SMTP_TLS,          NETALERT_E_SMTP_CERTIFICATE,
          NETALERT_E_SMTP_LOGIN,       NETALERT_E_SMTP_LOGIN_NEEDED, NETALERT_E_SMTP_SENDER,
          NETALERT_E_SMTP_RECIPIENT,   NETALERT_E_SMTP_MESSAGE,      NETALERT_E_SMTP_FAILED,
          NETALERT_E_SENDMAIL_MISSING, NETALERT_E_SENDMAIL_FAILED,   NETALERT_E_LP_MISSING,
          NETALERT_E_LP_FAILED,        NETALERT_E_SMBCLIENT_MISSING, NETALERT_E_SMBCLIENT_FAILED,
          NETALERT_E_PROGRAM_TIMEOUT,  NETALERT_E_PROGRAM_START,     BAS_E_PASSWORD_KEY,
          BAS_E_PASSWORD_KEY_DAMAGED}) {
        // Has to stop the test on null, because the next line makes a std::string from the
        // pointer, which is undefined for null.
        ASSERT_NE(Win32ErrorText(code), nullptr) << std::hex << code;
        EXPECT_GT(std::string(Win32ErrorText(code)).size(), 10u);
    }
    // The codes of the OS layer keep their own texts.
    EXPECT_STREQ(Win32ErrorText(ERROR_ACCESS_DENIED), "Access is denied.");
}

} // namespace
