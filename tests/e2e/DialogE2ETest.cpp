// The plug-in end to end: cfgp-host runs the real dialog against a fresh
// product folder and per-user store, and tarvo-settings checks the stores
// afterwards.
#include "LockHolder.h"
#include "ProductFolder.h"

#include <PageClasses.h>
#include <PageRegistry.h>
#include <PageTable.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The trailing slash is part of the value, so a test appends a bare file name such as
// "general_all_on.txt".
const std::string kScripts = std::string(CFGP_SOURCE_DIR) + "/tests/e2e/";

// The seven General settings, all on or all off.
std::string GeneralProfile(int v) {
    // One digit fills every key: v = 1 gives SplashTestMemory=1, CheckFloppies=1 and so on, spread
    // over the sections UserInterface, PELD and Quick.
    const std::string n = std::to_string(v);
    return "[UserInterface]\nSplashTestMemory=" + n + "\n[PELD]\nCheckFloppies=" + n +
           "\nCheckCDRom=" + n + "\nCheckRemovables=" + n + "\n[Quick]\nEnableSkins=" + n +
           "\nInfectionExitApp=" + n + "\nShowResults=" + n + "\n";
}

// gtest builds a new fixture for each test, so no setting carries over from one test to the next.
// The host and the settings tool run as separate processes and meet only in the stores under
// m_product.Home(). A value read back through Setting or UserList has therefore been through the
// store.
class DialogE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no program is started
        // without its product folder.
        ASSERT_TRUE(m_product.Ok()) << m_product.Error();
        // The page classes the plug-in has, to tell built pages from those to come.
        RegisterCfgPageClasses();
    }

    SRunResult Host(std::vector<std::string> args) {
        // The home option goes in front, so the caller's own options follow it unchanged.
        args.insert(args.begin(), {"--home", m_product.Home()});
        return RunProgram(BuildProgram("cfgp-host"), args);
    }
    SRunResult HostScript(const std::string& scriptPath, std::vector<std::string> args = {}) {
        args.push_back("--script");
        args.push_back(scriptPath);
        return Host(args);
    }
    // Several runs in one test can share the name script.txt, because each run has ended and given
    // its status before the next script is written.
    SRunResult HostInline(const std::string& script, std::vector<std::string> args = {}) {
        return HostScript(m_product.WriteFile("script.txt", script), args);
    }
    // A profile value needs section and key, while a per-user value has just a name; an empty b is
    // therefore left off the command line. A nonzero status comes back as "<absent>", which no
    // test expects as a value, so the comparison fails and prints it.
    std::string Setting(const std::string& group, const std::string& a, const std::string& b = "") {
        std::vector<std::string> args = {"--home", m_product.Home(), group, "get", a};
        if (!b.empty())
            args.push_back(b);
        SRunResult r = RunProgram(BuildProgram("tarvo-settings"), args);
        if (r.status != 0)
            return "<absent>";
        // The tool ends its output with a line end; without this loop "1\n" would not equal "1".
        while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r'))
            r.out.pop_back();
        return r.out;
    }
    std::string UserList() {
        return RunProgram(BuildProgram("tarvo-settings"),
                          {"--home", m_product.Home(), "user", "list"})
            .out;
    }

    // The English labels of the pages the caller flags select, in tree order,
    // of the page classes built so far. Written out here rather than taken
    // from g_cfgPages, so that a wrong mask, order or label in the table shows.
    std::vector<std::string> ExpectedTree(DWORD dwFlags) {
        // Pairs the template ID by which a page class is found with the string ID of its tree
        // label in the language module.
        struct CRow {
            UINT nTemplateID, nLabelID;
        };
        const CRow kGeneral{1071, 16000}, kSkin{243, 16007}, kEnhcd{381, 16014},
            kChest{12533, 16011}, kConfirm{1073, 16002}, kLanguage{1074, 16001},
            kSounds{1072, 16003}, kLog{336, 16009}, kExclude{12522, 16005}, kUpdate{216, 16006},
            kConnection{12534, 16012}, kAlert{12532, 16010}, kReport{1044, 3012},
            kSmtp{12543, 16013};
        std::vector<CRow> rows;
        // The rows for 0x3 are the union of those for 0x1 and 0x2, with Skin and Report coming
        // from 0x2 and Enhcd from 0x1: 14 rows from sets of 12 and 13. A page added to one case
        // usually has to be added to 0x3 too, at its place in the tree.
        switch (dwFlags) {
        case 0x1:
            rows = {kGeneral, kEnhcd,   kChest,  kConfirm,    kLanguage, kSounds,
                    kLog,     kExclude, kUpdate, kConnection, kAlert,    kSmtp};
            break;
        case 0x2:
            rows = {kGeneral, kSkin,   kChest,      kConfirm, kLanguage, kSounds, kLog,
                    kExclude, kUpdate, kConnection, kAlert,   kReport,   kSmtp};
            break;
        case 0x3:
            rows = {kGeneral, kSkin,    kEnhcd,  kChest,      kConfirm, kLanguage, kSounds,
                    kLog,     kExclude, kUpdate, kConnection, kAlert,   kReport,   kSmtp};
            break;
        case 0x4:
            rows = {kLanguage, kLog};
            break;
        case 0x8:
            rows = {kChest, kSmtp};
            break;
        // A flag without a case, such as 0x10, selects no row, and the function returns an empty
        // list.
        default:
            break;
        }
        HMODULE lang = LoadLibraryA((m_product.Home() + "/Lang/1033/Lang.dll").c_str());
        std::vector<std::string> labels;
        for (const CRow& row : rows) {
            // Skipping rows without a class relies on SetUp having registered the classes first. A
            // page appears in the expectation as soon as its class is registered.
            if (FindPageClass(row.nTemplateID) == nullptr)
                continue;
            // Cleared for each row, so a string that cannot be loaded gives an empty label and not
            // the one before it.
            char text[260] = {};
            LoadStringA(lang, row.nLabelID, text, sizeof text);
            labels.push_back(text);
        }
        // The labels are copies in std::string by now, so the module they came from can go.
        if (lang)
            FreeLibrary(lang);
        return labels;
    }

    CProductFolder m_product;
};

// What the host prints when the dialog is left by cancel. The number is the call's result and is
// separate from the exit status, which is 0 if the script itself went well.
const char* const kResultCancelled = "result 42011\n";

TEST_F(DialogE2E, NullRecordAndMissingInitialisation) {
    SRunResult r = Host({"--null-params"});
    // The host did its job even though the call it made returned an error, so the status is 0 and
    // the error shows in the result line.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "result 87\n");
    // Both mistakes are made at once, so the code that comes back shows which check runs first.
    r = Host({"--null-params", "--no-init"});
    EXPECT_EQ(r.out, "result 87\n") << "87 comes before the initialisation check";
    r = Host({"--no-init"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "result 2147418129\n") << r.err;
}

TEST_F(DialogE2E, PageSetsFollowTheCallerFlags) {
    // 0x3 tests two flags together, and 0x10 is a flag that selects no page.
    for (DWORD flags : {0x1u, 0x2u, 0x4u, 0x8u, 0x3u, 0x10u}) {
        // The script is built from the labels: two pages give a third line of the form expect tree
        // "A" "B", and no page leaves a plain "expect tree", which asks for an empty tree.
        std::string script = "wait 1034\nexpect tree";
        for (const std::string& label : ExpectedTree(flags))
            script += " \"" + label + "\"";
        script += "\ncancel\n";
        SRunResult r = HostInline(script, {"--flags", std::to_string(flags)});
        EXPECT_EQ(r.status, 0) << "flags " << flags << ": " << r.err;
        EXPECT_EQ(r.out, kResultCancelled) << "flags " << flags;
    }
}

TEST_F(DialogE2E, InitialPage) {
    // The last page built for 0x3 is the one asked for; filtered-out pages,
    // 256 (no row asks for it) and 0 give the first item.
    std::vector<DWORD> built;
    // Applies the two conditions a page must meet to be in the tree, in table order, so front() is
    // the first item shown and back() the last.
    for (const CFP_PAGE& row : g_cfgPages)
        if ((row.dwCallerMask & 0x3) && FindPageClass(row.nTemplateID))
            built.push_back(row.nTemplateID);
    ASSERT_FALSE(built.empty());
    // The expected page is the front of the 0x3 set even in the row for 0x1. That holds because
    // the General page, 1071, leads both sets.
    struct {
        DWORD flags;
        DWORD page;
        DWORD shown;
    } cases[] = {{0x3, built.back(), built.back()},
                 {0x3, 0, built.front()},
                 {0x3, 256, built.front()},
                 {0x1, 243, built.front()}, // Simple skin: not for caller 0x1
                 {0x3, 99999, built.front()}};
    for (const auto& c : cases) {
        // The comparison is made by the script's expect line; a wrong page gives a nonzero status,
        // so the output need not be looked at.
        SRunResult r =
            HostInline("wait 1034\nexpect page " + std::to_string(c.shown) + "\ncancel\n",
                       {"--flags", std::to_string(c.flags), "--page", std::to_string(c.page)});
        EXPECT_EQ(r.status, 0) << "page " << c.page << ": " << r.err;
    }
}

TEST_F(DialogE2E, EmptyTreeStillOpensAndCloses) {
    // With no page to save, ok still has to end the call with 0, and cancel with its usual result.
    SRunResult r = HostInline("wait 1034\nexpect tree\nok\n", {"--flags", "0x10"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 0\n");
    r = HostInline("wait 1034\ncancel\n", {"--flags", "0x10"});
    EXPECT_EQ(r.out, kResultCancelled);
}

TEST_F(DialogE2E, GeneralAllOnIsShownAndWrittenBack) {
    m_product.WriteProfile(GeneralProfile(1));
    SRunResult r = HostScript(kScripts + "general_all_on.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 0\n");
    // The values were 1 before the dialog opened as well, so this shows that showing and saving a
    // page leaves its settings as they were.
    EXPECT_EQ(Setting("profile", "UserInterface", "SplashTestMemory"), "1");
    for (const char* key : {"CheckFloppies", "CheckCDRom", "CheckRemovables"})
        EXPECT_EQ(Setting("profile", "PELD", key), "1") << key;
    for (const char* key : {"EnableSkins", "InfectionExitApp", "ShowResults"})
        EXPECT_EQ(Setting("profile", "Quick", key), "1") << key;
}

TEST_F(DialogE2E, UncheckingCdRomChangesOnlyCheckCDRom) {
    m_product.WriteProfile(GeneralProfile(1));
    SRunResult r = HostScript(kScripts + "general_uncheck_cdrom.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 0\n");
    // The one value that differs from the profile written at the start; the checks after it make
    // sure its six neighbours were not changed along with it.
    EXPECT_EQ(Setting("profile", "PELD", "CheckCDRom"), "0");
    EXPECT_EQ(Setting("profile", "UserInterface", "SplashTestMemory"), "1");
    for (const char* key : {"CheckFloppies", "CheckRemovables"})
        EXPECT_EQ(Setting("profile", "PELD", key), "1") << key;
    for (const char* key : {"EnableSkins", "InfectionExitApp", "ShowResults"})
        EXPECT_EQ(Setting("profile", "Quick", key), "1") << key;
    // The next opening shows the change.
    r = HostInline("wait 1034\nexpect 1047 unchecked\nexpect 1046 checked\ncancel\n");
    // A box in the wrong state would fail the script's expect line and give status 1.
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(DialogE2E, GeneralAllOffCheckedOneByOne) {
    m_product.WriteProfile(GeneralProfile(0));
    SRunResult r = HostScript(kScripts + "general_all_off.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    // Everything began as 0, so a 1 here must have been written by the dialog. One key from each
    // of the three sections is looked at.
    EXPECT_EQ(Setting("profile", "UserInterface", "SplashTestMemory"), "1");
    EXPECT_EQ(Setting("profile", "PELD", "CheckCDRom"), "1");
    EXPECT_EQ(Setting("profile", "Quick", "ShowResults"), "1");
}

TEST_F(DialogE2E, CancelWritesNoSettingButStoresTheRectangle) {
    // The whole text is kept, so a change to any key or even to the layout of the profile would
    // show.
    const std::string before = m_product.ReadProfile();
    // The name must be missing beforehand, or finding it afterwards would not prove that this
    // dialog stored it.
    ASSERT_EQ(UserList().find("CfgPRect"), std::string::npos);
    SRunResult r = HostScript(kScripts + "dialog_cancel.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kResultCancelled);
    EXPECT_EQ(m_product.ReadProfile(), before);
    const std::string users = UserList();
    EXPECT_NE(users.find("CfgPRect"), std::string::npos) << users;
    EXPECT_EQ(users.find("ScrollResults"), std::string::npos) << "Save ran: " << users;
    EXPECT_EQ(users.find("DisableSounds"), std::string::npos) << "Save ran: " << users;
}

TEST_F(DialogE2E, NextOpeningRestoresTheStoredRectangle) {
    // left 100, top 80, right 900, bottom 680, little-endian 32-bit each.
    const std::string rect = "64000000"
                             "50000000"
                             "84030000"
                             "a8020000";
    // Worked out for the last two numbers: 900 is 0x384, stored as 84 03 00 00, and 680 is 0x2a8,
    // stored as a8 02 00 00.
    ASSERT_EQ(RunProgram(BuildProgram("tarvo-settings"),
                         {"--home", m_product.Home(), "user", "set-binary", "CfgPRect", rect})
                  .status,
              0);
    SRunResult r = HostInline("wait 1034\ncancel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Opened at the stored place and size, closed unmoved: stored again as it was.
    std::string stored = Setting("user", "CfgPRect");
    // Hex digits may come back in either case, and the expected text is lower case. The cast to
    // unsigned char is needed because std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : stored)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(stored.find(rect), std::string::npos) << stored;
}

TEST_F(DialogE2E, HeldLockGives1460WithoutADialog) {
    // The lock is held by another process, as it would be with a second program of the product,
    // and the holder object lives until the test ends.
    CLockHolder holder;
    ASSERT_TRUE(holder.Lock());
    // No script: a dialog would wait for a person and the test would time out.
    SRunResult r = Host({});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 1460\n");
    // A dialog leaves CfgPRect behind even when it is cancelled, so its absence shows that none
    // was opened.
    EXPECT_EQ(UserList().find("CfgPRect"), std::string::npos) << "a dialog was shown";
}

TEST_F(DialogE2E, ReportStorageFailureEndsTheCallWithoutADialog) {
    // Caller flag 0x2 loads the report settings through the storage library;
    // without it the call ends with the loader's code and shows nothing.
    std::filesystem::remove(m_product.Home() + "/libkivDbs.so");
    SRunResult r = Host({"--flags", "0x2"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The loader's exact code is not fixed here. It must be neither success nor cancel, and the
    // next check makes sure that a result line was printed at all.
    EXPECT_NE(r.out, "result 0\n");
    EXPECT_NE(r.out, kResultCancelled);
    EXPECT_EQ(r.out.rfind("result ", 0), 0u) << r.out;
    EXPECT_EQ(UserList().find("CfgPRect"), std::string::npos) << "a dialog was shown";
    // Caller flag 0x1 does not need the storage library.
    r = HostInline("wait 1034\ncancel\n", {"--flags", "0x1"});
    EXPECT_EQ(r.out, kResultCancelled) << r.err;
}

TEST_F(DialogE2E, HelpOpensTheShownPagesTopic) {
    SRunResult r = HostScript(kScripts + "dialog_help.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kResultCancelled);
}

TEST_F(DialogE2E, FailedCheckNamesTheLineAndCancels) {
    m_product.WriteProfile(GeneralProfile(1));
    const std::string before = m_product.ReadProfile();
    SRunResult r = HostScript(kScripts + "dialog_failing_check.txt");
    // Status 1 means that the script ran and a check failed; status 2 is for input refused before
    // anything opens. The dialog is still closed, by cancel, so a result line is printed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kResultCancelled);
    EXPECT_NE(r.err.find("line 3: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("expected unchecked, found checked"), std::string::npos) << r.err;
    EXPECT_EQ(m_product.ReadProfile(), before);
}

TEST_F(DialogE2E, ScriptSyntaxErrorOpensNothing) {
    // The second line lacks the control to click. The script is read through before the dialog
    // opens, so even the valid first line has no effect.
    SRunResult r = HostInline("wait 1034\nclick\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 2: "), std::string::npos) << r.err;
    EXPECT_EQ(UserList().find("CfgPRect"), std::string::npos);
}

TEST_F(DialogE2E, CommandLine) {
    SRunResult r = RunProgram(BuildProgram("cfgp-host"), {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: cfgp-host"), std::string::npos);
    // In turn: a missing value, a value that is no number, a negative one, one just above the
    // 32-bit maximum 4294967295, an unknown option and an empty folder name.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--flags"},
                                         {"--flags", "0xZZ"},
                                         {"--flags", "-1"},
                                         {"--page", "4294967296"},
                                         {"--frobnicate"},
                                         {"--home", ""}}) {
        r = RunProgram(BuildProgram("cfgp-host"), bad);
        EXPECT_EQ(r.status, 2) << bad[0];
        EXPECT_EQ(r.out, "") << bad[0];
    }
}

TEST_F(DialogE2E, Screenshot) {
    const std::string png = m_product.Root() + "/dialog.png";
    SRunResult r = HostInline("wait 1034\nexpect page 1071\nscreenshot \"" + png + "\"\ncancel\n",
                              {"--flags", "0x3"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(png, std::ios::binary);
    // A PNG file starts with a non-ASCII byte followed by the letters PNG, hence the comparison
    // from sig + 1. If the file is missing the array stays zero and the comparison fails.
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    // CFGP_SCREENSHOT_DIR set: keep the picture for the documentation.
    if (const char* keep = std::getenv("CFGP_SCREENSHOT_DIR")) {
        // Opened afresh because the first stream already stands behind the eight bytes it read.
        std::ifstream src(png, std::ios::binary);
        std::ofstream(std::string(keep) + "/dialog-general.png", std::ios::binary) << src.rdbuf();
    }
}

} // namespace
