// The pages of plain settings end to end: cfgp-host runs the real dialog with
// the scripts of tests/e2e against a fresh product folder and per-user store,
// and tarvo-settings checks the stores afterwards. Each page shows what the
// stores hold, writes its settings back on OK, and the next opening shows
// them again; Cancel changes nothing.
#include "ProductFolder.h"

#include <ui/Confirm.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const std::string kScripts = std::string(CFGP_SOURCE_DIR) + "/tests/e2e/";
const std::string kFake = std::string(CFGP_BIN_DIR) + "/cfgp_fake_sound_settings";

// Host and Settings each start a child process that inherits the environment, so a test must set a
// variable before the call that needs it.
class PagesE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body but still run TearDown, so no
        // program starts on a half-made folder.
        ASSERT_TRUE(m_product.Ok()) << m_product.Error();
        // A desktop's real sound settings must never start from a test.
        setenv("MMSYS_SOUND_PROGRAMS", "", 1);
        setenv("TARVO_OS", "none", 1);
    }
    // Environment variables belong to the whole process and would reach the next test, so those
    // that single tests set are removed here too, even after a failed assertion. TARVO_HOME and
    // the XDG variables stay, since the next CProductFolder sets them anew.
    void TearDown() override {
        unsetenv("MMSYS_SOUND_PROGRAMS");
        unsetenv("TARVO_OS");
        unsetenv("FAKE_SOUND_LOG");
        unsetenv("WIN32_MODULE_PATH");
    }

    SRunResult Host(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", m_product.Home()});
        return RunProgram(BuildProgram("cfgp-host"), args);
    }
    // Runs a script of tests/e2e; expects it to pass and return result.
    void Script(const std::string& name, const std::string& flags = "0x1",
                const std::string& result = "result 0\n") {
        SRunResult r = Host({"--flags", flags, "--script", kScripts + name});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.out, result) << name << ": " << r.err;
    }
    // Like Script, but takes the script's text. Each call rewrites the same script.txt, which
    // works because RunProgram hands back the exit status and so the previous host has ended.
    void Inline(const std::string& script, const std::string& flags = "0x1",
                const std::string& result = "result 0\n") {
        SRunResult r =
            Host({"--flags", flags, "--script", m_product.WriteFile("script.txt", script)});
        EXPECT_EQ(r.status, 0) << script << "\n" << r.err;
        EXPECT_EQ(r.out, result) << r.err;
    }
    // Any non-zero exit becomes "<absent>", so a missing value and a failed command look the same
    // here, while a stored empty value comes back as "".
    std::string Settings(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--home", m_product.Home()};
        all.insert(all.end(), args.begin(), args.end());
        SRunResult r = RunProgram(BuildProgram("tarvo-settings"), all);
        if (r.status != 0)
            return "<absent>";
        while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r'))
            r.out.pop_back();
        return r.out;
    }
    // Two arguments read a key; the overload with one argument replaces the profile file.
    std::string Profile(const std::string& section, const std::string& key) {
        return Settings({"profile", "get", section, key});
    }
    std::string User(const std::string& name) { return Settings({"user", "get", name}); }
    void SetUser(const std::string& name, const std::string& value) {
        // A failed assertion in a helper ends only the helper: the test is marked failed, but its
        // body runs on.
        ASSERT_NE(Settings({"user", "set", name, value}), "<absent>");
    }
    // Replaces the profile: keys not given take their defaults.
    void Profile(const std::string& extra) { m_product.WriteProfile(extra); }

    // Makes one script argument out of text with blanks or quotes: say "now" becomes "say
    // \"now\"".
    static std::string Quoted(const std::string& text) {
        std::string q = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\')
                q += '\\';
            q += c;
        }
        return q + "\"";
    }

    CProductFolder m_product;
};

// ---- Confirmations

TEST_F(PagesE2E, ConfirmSplitsTheNineteenQuestionsAndStoresTheWord) {
    // Questions 1 to 17 switched off: the word holds bits 0 and 18.
    for (int i = 1; i <= 17; ++i)
        SetUser("Confirm" + std::to_string(i), "1");
    HMODULE lang = LoadLibraryA((m_product.Home() + "/Lang/1033/Lang.dll").c_str());
    ASSERT_NE(lang, nullptr);
    std::string first = "expect 1076 items", second = "expect 1075 items", states;
    // Row counters for the two lists. If the first three questions went first, second, first,
    // their rows would be 0 in 1076, 0 in 1075 and 1 in 1076.
    int nFirst = 0, nSecond = 0;
    int item0 = -1, item18 = -1, list0 = 0, list18 = 0;
    for (int i = 0; i < 19; ++i) {
        char label[260] = {};
        LoadStringA(lang, g_uiConfirm[i].nLabelID, label, sizeof label);
        const bool bFirst = g_uiConfirm[i].bFirstList != 0;
        const int list = bFirst ? 1076 : 1075;
        const int item = bFirst ? nFirst++ : nSecond++;
        (bFirst ? first : second) += " " + Quoted(label);
        states += "expect " + std::to_string(list) + " item " + std::to_string(item) +
                  (i == 0 || i == 18 ? " checked\n" : " unchecked\n");
        if (i == 0)
            item0 = item, list0 = list;
        if (i == 18)
            item18 = item, list18 = list;
    }
    FreeLibrary(lang);
    ASSERT_GT(nFirst, 0);
    ASSERT_GT(nSecond, 0);
    const std::string list0s = std::to_string(list0), list18s = std::to_string(list18);
    const std::string check0 = "check " + list0s + " " + std::to_string(item0) + "\n";
    const std::string check18 = "check " + list18s + " " + std::to_string(item18) + "\n";
    // The expect strings carry no line end, because the wanted state is appended at each use; the
    // check strings are whole lines.
    const std::string expect0 = "expect " + list0s + " item " + std::to_string(item0);
    const std::string expect18 = "expect " + list18s + " item " + std::to_string(item18);
    // Uncheck and check question 0 again (its bit stays), uncheck 18.
    Inline("wait 1034\npage 1073\n" + first + "\n" + second + "\nexpect 1076 count " +
           std::to_string(nFirst) + "\nexpect 1075 count " + std::to_string(nSecond) + "\n" +
           states + check0 + check0 + check18 + expect18 + " unchecked\nok\n");
    // Off is what gets stored: a question still asked has no value at all, and one switched off
    // has its dwOffValue. Question 18 joins 1 to 17 here because the script unchecked it.
    EXPECT_EQ(User("Confirm0"), "<absent>") << "question 0 is asked";
    for (int i = 1; i <= 18; ++i)
        EXPECT_EQ(User("Confirm" + std::to_string(i)), std::to_string(g_uiConfirm[i].dwOffValue))
            << i;
    Inline("wait 1034\npage 1073\n" + expect0 + " checked\n" + expect18 + " unchecked\ncancel\n",
           "0x1", "result 42011\n");
}

// ---- Simple skin

TEST_F(PagesE2E, SimpleSkinShowsAndStoresTheBox) {
    Profile("[Simple]\nSkinUseLayeredWindows=1\n");
    Script("simpleskin_toggle.txt", "0x2");
    EXPECT_EQ(Profile("Simple", "SkinUseLayeredWindows"), "0");
    Inline("wait 1034\npage 243\nexpect 1043 unchecked\nclick 1043\nok\n", "0x2");
    // Checked is stored as 512 rather than 1, so a comparison with 1 would miss it.
    EXPECT_EQ(Profile("Simple", "SkinUseLayeredWindows"), "512");
}

TEST_F(PagesE2E, SimpleSkinIsDisabledWhereLayeredWindowsCannotShow) {
    Profile("[Simple]\nSkinUseLayeredWindows=1\n");
    setenv("TARVO_OS", "121", 1);
    Script("simpleskin_no_layered.txt", "0x2");
    EXPECT_EQ(Profile("Simple", "SkinUseLayeredWindows"), "0")
        << "the disabled box reads unchecked";
}

// ---- Enhanced interface

TEST_F(PagesE2E, EnhancedInterfaceShowsAndStoresItsOptions) {
    // One page writes to two stores: AutoDelete and ShowSpecialTasks go to the profile,
    // ScrollResults to the per-user store.
    Profile("[UserInterface]\nAutoDelete=30\nShowSpecialTasks=1\n");
    SetUser("ScrollResults", "1");
    Script("enhcd_autodelete_30.txt");
    EXPECT_EQ(Profile("UserInterface", "AutoDelete"), "30");
    EXPECT_EQ(Profile("UserInterface", "ShowSpecialTasks"), "0");
    EXPECT_EQ(User("ScrollResults"), "0");
}

TEST_F(PagesE2E, AutoDeleteTakesTheLeadingNumber) {
    // Of these values only -1 means off: abc reads as 0 and the box is still checked next time,
    // while a typed -1 comes back unchecked. 4294967297 is 2^32 + 1, which leaves 1.
    const struct {
        const char* typed;
        const char* stored;
        const char* shownNext; // "" : switched off next time
    } cases[] = {{"abc", "0", "0"},
                 {"12 and text", "12", "12"},
                 {"-1", "-1", ""},
                 // Past 32 bits the number wraps, as the profile's numbers do.
                 {"4294967297", "1", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each round starts from off, because the click on 1043 toggles; with the box left checked
        // by the round before, it would switch the setting off instead.
        Profile("[UserInterface]\nAutoDelete=-1\n");
        Inline(std::string("wait 1034\npage 381\nexpect 1043 unchecked\nexpect 1171 disabled\n") +
               "click 1043\nexpect 1171 enabled\ntype 1171 " + Quoted(c.typed) + "\nok\n");
        EXPECT_EQ(Profile("UserInterface", "AutoDelete"), c.stored);
        if (*c.shownNext)
            Inline(std::string("wait 1034\npage 381\nexpect 1043 checked\nexpect 1171 text ") +
                       Quoted(c.shownNext) + "\ncancel\n",
                   "0x1", "result 42011\n");
        else
            Inline("wait 1034\npage 381\nexpect 1043 unchecked\nexpect 1171 disabled\ncancel\n",
                   "0x1", "result 42011\n");
    }
}

TEST_F(PagesE2E, AutoDeleteSwitchedOffStoresMinusOne) {
    Profile("[UserInterface]\nAutoDelete=14\n");
    Script("enhcd_autodelete_off.txt");
    EXPECT_EQ(Profile("UserInterface", "AutoDelete"), "-1");
}

// ---- Connection

TEST_F(PagesE2E, ConnectionBoxesAreIndependent) {
    Profile("[InetWD]\nUseRAS=1\nAssumeAlwaysConnected=1\n");
    Script("connection_both_on.txt");
    EXPECT_EQ(Profile("InetWD", "UseRAS"), "1");
    EXPECT_EQ(Profile("InetWD", "AssumeAlwaysConnected"), "1");
    // Only 1043 is clicked, so UseRAS drops to 0 while the setting behind 1044 must keep its 1.
    Inline("wait 1034\npage 12534\nclick 1043\nok\n");
    EXPECT_EQ(Profile("InetWD", "UseRAS"), "0");
    EXPECT_EQ(Profile("InetWD", "AssumeAlwaysConnected"), "1");
    Inline("wait 1034\npage 12534\nexpect 1043 unchecked\nexpect 1044 checked\ncancel\n", "0x1",
           "result 42011\n");
}

// ---- Logging

TEST_F(PagesE2E, LoggingLevelIsClampedToTheSlider) {
    // The slider runs from 0 to 7. OK writes the position back, so a stored 9 becomes 7 and -3
    // becomes 0 even when the user touches nothing.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"0", "0"}, {"5", "5"}, {"9", "7"}, {"-3", "0"}, {"7", "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Profile(std::string("[Common]\nLoggingLevel=") + c.stored + "\n");
        Inline(std::string("wait 1034\npage 336\nexpect 1214 position ") + c.shown + "\nok\n",
               "0x4");
        EXPECT_EQ(Profile("Common", "LoggingLevel"), c.shown);
    }
    Script("logdlg_slide_to_0.txt", "0x4");
    EXPECT_EQ(Profile("Common", "LoggingLevel"), "0");
}

TEST_F(PagesE2E, AWrongTrackbarPositionFailsTheScript) {
    Profile("[Common]\nLoggingLevel=5\n");
    // Calls Host directly, since Inline would report the expected exit status 1 as a failure. The
    // third line of the script fails, so its ok is never reached: the host gives the result of a
    // cancelled dialog and the level stays 5.
    SRunResult r = Host(
        {"--flags", "0x4", "--script",
         m_product.WriteFile("script.txt", "wait 1034\npage 336\nexpect 1214 position 3\nok\n")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "result 42011\n");
    EXPECT_NE(r.err.find("line 3: control 1214: expected position 3, found position 5"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Profile("Common", "LoggingLevel"), "5");
}

// ---- Chest

TEST_F(PagesE2E, ChestDefaultAndNumbers) {
    Profile("");
    Script("chest_default.txt", "0x8");
    EXPECT_EQ(Profile("Communication", "MaximumSendSize"), "1024");
    // Leading blanks and a plus sign are accepted, and reading stops at the first character after
    // the digits. 99999999999 less 23 times 2^32 is 1215752191, which still fits a signed 32-bit
    // number.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"2048 KB", "2048"},
                 {"letters", "0"},
                 {"  +64", "64"},
                 // Past 32 bits the number wraps, as the profile's numbers do.
                 {"4294967297", "1"},
                 {"99999999999", "1215752191"}};
    for (const auto& c : cases) {
        Inline(std::string("wait 1034\npage 12533\ntype 1169 ") + Quoted(c.typed) + "\nok\n",
               "0x8");
        EXPECT_EQ(Profile("Communication", "MaximumSendSize"), c.stored) << c.typed;
    }
}

// The field prints the number without its sign: -5 shows as 2^32 - 5 = 4294967291. Reading that
// text back wraps it to -5 again, so showing and saving are inverse steps.
TEST_F(PagesE2E, ChestMinusFiveIsShownAgainUnsigned) {
    Script("chest_minus_five.txt", "0x8");
    EXPECT_EQ(Profile("Communication", "MaximumSendSize"), "-5");
    // OK without changes keeps the same setting.
    Inline("wait 1034\npage 12533\nexpect 1169 text \"4294967291\"\nexpect 1043 hidden\nok\n",
           "0x8");
    EXPECT_EQ(Profile("Communication", "MaximumSendSize"), "-5");
}

// ---- SMTP

TEST_F(PagesE2E, SmtpFromAnEmptyProfile) {
    Profile("");
    Script("smtp_empty.txt", "0x8");
    EXPECT_EQ(Profile("Communication", "SMTPServer"), "");
    EXPECT_EQ(Profile("Communication", "SMTPPort"), "25");
    EXPECT_EQ(Profile("Communication", "SMTPUserName"), "");
    EXPECT_EQ(Profile("Communication", "SMTPUserPassword"), "");
}

TEST_F(PagesE2E, SmtpLoginUncheckedEmptiesUserAndPassword) {
    Profile("[Communication]\nSMTPServer=mail.example.com\nSMTPPort=587\n"
            "SMTPFrom=scanner@example.com\nSMTPUserName=scanner\nSMTPUserPassword=s3cr3t!\n");
    Script("smtp_login_off.txt", "0x8");
    EXPECT_EQ(Profile("Communication", "SMTPServer"), "mail.example.com");
    EXPECT_EQ(Profile("Communication", "SMTPPort"), "587");
    EXPECT_EQ(Profile("Communication", "SMTPFrom"), "scanner@example.com");
    EXPECT_EQ(Profile("Communication", "SMTPUserName"), "");
    EXPECT_EQ(Profile("Communication", "SMTPUserPassword"), "");
    Inline("wait 1034\npage 12543\nexpect 1184 unchecked\nexpect 1049 disabled\n"
           "expect 1049 text \"\"\ncancel\n",
           "0x8", "result 42011\n");
}

TEST_F(PagesE2E, SmtpLoginIsStoredAsTyped) {
    Profile("");
    Script("smtp_login_on.txt", "0x8");
    EXPECT_EQ(Profile("Communication", "SMTPUserName"), "alerts");
    // The blank and the semicolon check that the value is written and read whole; many INI readers
    // take a semicolon as the start of a comment.
    EXPECT_EQ(Profile("Communication", "SMTPUserPassword"), "pa ss;word");
    Inline("wait 1034\npage 12543\nexpect 1184 checked\nexpect 1049 text \"alerts\"\n"
           "expect 1156 text \"pa ss;word\"\nexpect 1156 enabled\ncancel\n",
           "0x8", "result 42011\n");
}

// The login box is checked or not according to the user name, so a password without one is not
// displayed, and OK with the box unchecked empties it.
TEST_F(PagesE2E, SmtpPasswordWithoutUserIsNotShownAndEmptied) {
    Profile("[Communication]\nSMTPUserPassword=left-over\n");
    Inline("wait 1034\npage 12543\nexpect 1184 unchecked\nexpect 1156 text \"\"\n"
           "expect 1156 disabled\nok\n",
           "0x8");
    EXPECT_EQ(Profile("Communication", "SMTPUserPassword"), "");
}

// The checked state itself is not stored. With no user name the typed password is saved, yet the
// next opening finds the box unchecked.
TEST_F(PagesE2E, SmtpLoginCheckedWithoutAUserIsOffNextTime) {
    Profile("");
    Inline("wait 1034\npage 12543\nclick 1184\ntype 1156 \"orphan\"\nok\n", "0x8");
    EXPECT_EQ(Profile("Communication", "SMTPUserName"), "");
    EXPECT_EQ(Profile("Communication", "SMTPUserPassword"), "orphan") << "stored as typed";
    Inline("wait 1034\npage 12543\nexpect 1184 unchecked\nexpect 1049 disabled\n"
           "expect 1156 text \"\"\ncancel\n",
           "0x8", "result 42011\n");
}

TEST_F(PagesE2E, SmtpPortReadsNineDigits) {
    // The port is cut to nine digits where the chest number wraps: 4294967295 gives 429496729. A
    // stored -1 is shown unsigned as 2^32 - 1, which is ten digits long.
    const struct {
        const char* typed;
        const char* stored;
        const char* shownNext;
    } cases[] = {{"587", "587", "587"},
                 {"abc", "0", "0"},
                 {"-1", "-1", "4294967295"},
                 {"4294967295", "429496729", "429496729"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Inline(std::string("wait 1034\npage 12543\ntype 1131 ") + Quoted(c.typed) + "\nok\n",
               "0x8");
        EXPECT_EQ(Profile("Communication", "SMTPPort"), c.stored);
        Inline(std::string("wait 1034\npage 12543\nexpect 1131 text ") + Quoted(c.shownNext) +
                   "\ncancel\n",
               "0x8", "result 42011\n");
    }
}

// ---- Sounds

TEST_F(PagesE2E, SoundsSwitchAndApplet) {
    SetUser("DisableSounds", "1");
    const std::string log = m_product.Root() + "/sound-log.txt";
    setenv("FAKE_SOUND_LOG", log.c_str(), 1);
    setenv("MMSYS_SOUND_PROGRAMS", (kFake + " sound").c_str(), 1);
    Script("sounds_applet.txt");
    EXPECT_EQ(User("DisableSounds"), "0");
    std::ifstream in(log);
    std::ostringstream s;
    s << in.rdbuf();
    // The whole log is compared, so an extra line would fail as well.
    EXPECT_EQ(s.str(), "sound\nend\n");
    Inline("wait 1034\npage 1072\nexpect 1125 unchecked\ncancel\n", "0x1", "result 42011\n");
}

TEST_F(PagesE2E, SoundsWithoutTheAppletShowsTheMessage) {
    // Nothing creates this folder below the fresh root, so the search for the module finds nothing
    // there, and the script's dialog ends with the result of Cancel.
    setenv("WIN32_MODULE_PATH", (m_product.Root() + "/nowhere").c_str(), 1);
    Script("sounds_no_module.txt", "0x1", "result 42011\n");
}

// ---- Cancel

TEST_F(PagesE2E, CancelLeavesEveryStoreUnchanged) {
    Profile("[UserInterface]\nAutoDelete=30\n[Communication]\nSMTPUserName=u\n"
            "SMTPUserPassword=p\n");
    SetUser("Confirm3", "1");
    // The profile is compared as raw bytes, so a rewrite that kept the values but changed order or
    // spacing would show too. The snapshots must follow SetUser, which changes the per-user store.
    const std::string profile = m_product.ReadProfile();
    const std::string users = Settings({"user", "list"});
    const std::string report = Settings({"report", "list"});
    Script("pages_cancel_all.txt", "0x3", "result 42011\n");
    EXPECT_EQ(m_product.ReadProfile(), profile);
    std::string after = Settings({"user", "list"});
    // Only the dialog's own rectangle is new.
    const std::size_t rect = after.find("CfgPRect=");
    ASSERT_NE(rect, std::string::npos);
    // Removes the whole line: with rect at 11 and its line end at 40 the count is 30. As the last
    // line it has no line end, because Settings cuts it; find then returns npos, npos + 1 wraps to
    // 0 and the count becomes huge, which erase limits to the end of the string.
    after.erase(rect, after.find('\n', rect) + 1 - rect);
    // With the rectangle last in the list, the line before it keeps its line end, which the
    // earlier snapshot lost in Settings; hence the one added here.
    EXPECT_EQ(after, users == "<absent>" ? "" : users + "\n");
    EXPECT_EQ(Settings({"report", "list"}), report);
}

// ---- Screenshots for the documentation (CFGP_SCREENSHOT_DIR set).

TEST_F(PagesE2E, Screenshots) {
    // Without the variable the pictures go to the test's own folder and disappear with it, but
    // they are still checked.
    const char* keep = std::getenv("CFGP_SCREENSHOT_DIR");
    // The demo profile with a login (its password shows masked) and AutoDelete on.
    for (const std::vector<std::string>& set :
         {std::vector<std::string>{"Communication", "SMTPUserName", "alerts"},
          {"Communication", "SMTPUserPassword", "not-a-real-one"},
          {"UserInterface", "AutoDelete", "30"}})
        ASSERT_NE(Settings({"profile", "set", set[0], set[1], set[2]}), "<absent>");
    // Logging, chest and SMTP have tests of their own under 0x4 and 0x8; here 0x1 shows them too.
    // Only the skin page is opened with 0x2.
    const struct {
        const char* page;
        const char* name;
        const char* flags;
    } pages[] = {{"243", "page-simpleskin", "0x2"},   {"1073", "page-confirm", "0x1"},
                 {"1072", "page-sounds", "0x1"},      {"381", "page-enhanced", "0x1"},
                 {"12534", "page-connection", "0x1"}, {"336", "page-logging", "0x1"},
                 {"12533", "page-chest", "0x1"},      {"12543", "page-smtp", "0x1"}};
    for (const auto& p : pages) {
        const std::string png =
            (keep ? std::string(keep) : m_product.Root()) + "/" + p.name + ".png";
        Inline(std::string("wait 1034\npage ") + p.page + "\nscreenshot " + Quoted(png) +
                   "\ncancel\n",
               p.flags, "result 42011\n");
        std::ifstream in(png, std::ios::binary);
        // Zeroed, so a missing or short file fails the comparison below instead of comparing
        // leftover memory.
        char sig[8] = {};
        in.read(sig, 8);
        // A PNG file begins with the byte 0x89 followed by the letters PNG, so the comparison
        // starts at the second byte.
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << p.name;
    }
}

} // namespace
