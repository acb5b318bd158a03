// The exclusions page end to end: cfgp-host shows the stored list, the user
// adds, edits, removes and browses for entries as a person does, and the
// profile afterwards holds what the list shows. The scan-area browser runs
// over real folders of a home folder made for the test.
#include "ProductFolder.h"

#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ExcludeE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_product.Ok()) << m_product.Error();
        // The browser's "Home folder": a folder of the test's own.
        m_home = m_product.Root() + "/home";
        fs::create_directories(m_home + "/Documents/old");
        fs::create_directories(m_home + "/Music");
        std::ofstream(m_home + "/notes.txt") << "notes\n";
        const char* pszHome = std::getenv("HOME");
        m_savedHome = pszHome != nullptr ? pszHome : "";
        setenv("HOME", m_home.c_str(), 1);
    }
    void TearDown() override { setenv("HOME", m_savedHome.c_str(), 1); }

    // Runs the script on the exclusions page; expects it to pass with result.
    void Run(const std::string& steps, const std::string& result = "result 0\n") {
        const std::string script = "wait 1034\npage 12522\n" + steps;
        SRunResult r =
            RunProgram(BuildProgram("cfgp-host"), {"--home", m_product.Home(), "--script",
                                                   m_product.WriteFile("script.txt", script)});
        EXPECT_EQ(r.status, 0) << script << "\n" << r.err;
        EXPECT_EQ(r.out, result) << r.err;
    }
    std::string Stored() {
        SRunResult r =
            RunProgram(BuildProgram("tarvo-settings"),
                       {"--home", m_product.Home(), "profile", "get", "Common", "Exclude"});
        if (r.status != 0)
            return "<absent>";
        if (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        return r.out;
    }
    void Store(const std::string& text) {
        m_product.WriteProfile("[Common]\nExclude=" + text + "\n");
    }
    static std::string Quoted(const std::string& text) {
        std::string q = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\')
                q += '\\';
            q += c;
        }
        return q + "\"";
    }
    static std::string Items(const std::vector<std::string>& items) {
        std::string line = "expect 1093 items";
        for (const std::string& item : items)
            line += " " + Quoted(item);
        return line + "\n";
    }

    CProductFolder m_product;
    std::string m_home, m_savedHome;
};

TEST_F(ExcludeE2E, StoredTextShowsItsEntriesAndOkStoresThemBack) {
    const std::string longEntry = "/data/" + std::string(294, 'x'); // 300 bytes
    const struct {
        std::string stored;
        std::vector<std::string> shown;
        std::string storedAfterOk;
    } cases[] = {
        {"/home/anna/Videos/*;*.iso",
         {"/home/anna/Videos/*", "*.iso"},
         "/home/anna/Videos/*;*.iso"},
        {"", {}, ""},
        {"a;b;", {"a", "b", ""}, "a;b;"},
        {"a;;b", {"a", "", "b"}, "a;;b"},
        // Empty entries before the first non-empty one vanish on joining.
        {";;a;b", {"", "", "a", "b"}, "a;b"},
        {";", {"", ""}, ""},
        // An entry longer than a path is kept whole, not only the last one.
        {longEntry + ";b", {longEntry, "b"}, longEntry + ";b"},
        // Pieces are not trimmed (the profile trims only the whole value);
        // multi-byte text stays as it is.
        {"a ; /home/anna/Bilder/Übersicht*",
         {"a ", " /home/anna/Bilder/Übersicht*"},
         "a ; /home/anna/Bilder/Übersicht*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(c.stored);
        Run(Items(c.shown) + "expect 12505 disabled\nok\n");
        EXPECT_EQ(Stored(), c.storedAfterOk);
    }
}

TEST_F(ExcludeE2E, InsertAddsAnEntryToTypeAndCtrlInsertNothing) {
    Store("a");
    Run("key 1093 insert ctrl\n" + Items({"a"}) +
        "key 1093 insert\n"
        "expect 1093 label \"New entry\"\n"
        "label 1093 escape\n"
        "expect 1093 label none\n" +
        Items({"a", "New entry"}) +
        "click 2000\n"
        "expect 1093 label \"New entry\"\n"
        "label 1093 \"*.tmp\"\n"
        "label 1093 enter\n" +
        Items({"a", "New entry", "*.tmp"}) +
        // An existing entry edited, then an edit given up.
        "label 1093 begin 0\n"
        "label 1093 \"b\"\n"
        "label 1093 enter\n"
        "label 1093 begin 2\n"
        "label 1093 \"lost\"\n"
        "label 1093 escape\n" +
        Items({"b", "New entry", "*.tmp"}) + "ok\n");
    EXPECT_EQ(Stored(), "b;New entry;*.tmp");
}

TEST_F(ExcludeE2E, RemoveSelectsTheEntryAfterTheLastOneRemoved) {
    Store("1;2;3;4;5");
    Run("expect 12505 disabled\n"
        "select 1093 1 3\n"
        "expect 12505 enabled\n"
        "key 1093 delete\n" +
        Items({"1", "3", "5"}) +
        "expect 1093 selected 2\n"
        // Removing the last entry selects the new last one.
        "click 12505\n" +
        Items({"1", "3"}) +
        "expect 1093 selected 1\n"
        "select 1093\n"
        "expect 12505 disabled\n"
        "select 1093 0 1\n"
        "click 12505\n" +
        Items({}) + "expect 1093 selected\nexpect 12505 disabled\nok\n");
    EXPECT_EQ(Stored(), "");
}

TEST_F(ExcludeE2E, CancelKeepsTheStoredText) {
    Store("a;b");
    Run("select 1093 0\nkey 1093 delete\nkey 1093 insert\nlabel 1093 enter\ncancel\n",
        "result 42011\n");
    EXPECT_EQ(Stored(), "a;b");
}

TEST_F(ExcludeE2E, JoinedTextIsCutToTheRecordBetweenCharacters) {
    // 32760 bytes stored; a new entry makes it longer than the 32767 kept.
    const std::string stored(32760, 'A');
    Store(stored);
    Run("key 1093 insert\nlabel 1093 escape\nok\n");
    std::string after = Stored();
    EXPECT_EQ(after.size(), 32767u);
    EXPECT_TRUE(after == stored + ";New en") << "ends with " << after.substr(after.size() - 10);

    // A cut that falls inside a two-byte character leaves it out whole.
    const std::string shorter(32759, 'A');
    Store(shorter);
    Run("key 1093 insert\nlabel 1093 \"éééé\"\nlabel 1093 enter\nok\n");
    after = Stored();
    EXPECT_EQ(after.size(), 32766u);
    EXPECT_TRUE(after == shorter + ";ééé") << "ends with " << after.substr(after.size() - 10);
}

TEST_F(ExcludeE2E, BrowsedFoldersBecomePatternsAndFilesStayAsTheyAre) {
    Store("a");
    Run("click 1027\n"
        "wait 30200\n"
        "expect 1001 children \"Home folder\" \"Documents\" \"Music\" \"notes.txt\"\n"
        "expand 1001 \"Home folder/Documents\"\n"
        "pick 1001 \"Home folder/Documents/old\" \"Home folder/notes.txt\" \"Home folder\"\n"
        "pick 1001 \"File system\"\n"
        "ok\n"
        "wait 1034\n" +
        Items({"a", "/*", m_home + "/*", m_home + "/Documents/old/*", m_home + "/notes.txt"}) +
        "expect 1093 selected\n"
        "ok\n");
    EXPECT_EQ(Stored(),
              "a;/*;" + m_home + "/*;" + m_home + "/Documents/old/*;" + m_home + "/notes.txt");
}

TEST_F(ExcludeE2E, CancelInTheBrowserAddsNothingAndShowsNothing) {
    Store("a");
    // A message box would be the active window: the last ok would answer it
    // and leave the dialog open, which fails the script.
    Run("click 1027\nwait 30200\npick 1001 \"Home folder/Music\"\ncancel\nwait 1034\n" +
        Items({"a"}) + "ok\n");
    EXPECT_EQ(Stored(), "a");
}

TEST_F(ExcludeE2E, ABrowserThatCannotBeShownSaysSo) {
    // A language module like the English one, but without the browser.
    const std::string english = m_product.Home() + "/Lang/1033/Lang.dll";
    std::ifstream in(english, std::ios::binary);
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    res::ModuleData module;
    std::string error;
    ASSERT_TRUE(res::ReadModule(bytes.data(), bytes.size(), module, error)) << error;
    const auto browser = std::find_if(module.dialogs.begin(), module.dialogs.end(),
                                      [](const res::DialogTemplate& d) { return d.id == 30200; });
    ASSERT_NE(browser, module.dialogs.end());
    module.dialogs.erase(browser);
    const std::vector<BYTE> without = res::WriteModule(module);
    fs::create_directories(m_product.Home() + "/Lang/1040");
    std::ofstream(m_product.Home() + "/Lang/1040/Lang.dll", std::ios::binary)
        .write(reinterpret_cast<const char*>(without.data()),
               static_cast<std::streamsize>(without.size()));
    m_product.WriteProfile("[Languages]\nEngine=1040\n[Common]\nExclude=a\n");

    Run("click 1027\nmessage 21006\n" + Items({"a"}) + "ok\n");
    EXPECT_EQ(Stored(), "a");
}

TEST_F(ExcludeE2E, CompletionProposesTheEntriesOfTheTypedFolder) {
    const std::string dir = m_product.Root() + "/complete";
    fs::create_directories(dir + "/alpha");
    fs::create_directories(dir + "/.config");
    std::ofstream(dir + "/alps.txt") << "";
    std::ofstream(dir + "/Alto") << "";
    std::ofstream(dir + "/beta") << "";
    Store("");
    Run("key 1093 insert\n"
        "label 1093 " +
        Quoted(dir + "/al") +
        "\n"
        // Letter case ignored, folders first with their "/", dot-names left out.
        "expect 1093 completions \"alpha/\" \"alps.txt\" \"Alto\"\n"
        "label 1093 " +
        Quoted(dir + "/.") +
        "\n"
        "expect 1093 completions \".config/\"\n"
        "label 1093 " +
        Quoted(dir + "/al") + "\ncomplete 1093 \"alpha/\"\nexpect 1093 label " +
        Quoted(dir + "/alpha/") +
        "\n"
        // The empty folder proposes nothing: Enter ends the edit.
        "expect 1093 completions\n"
        "label 1093 enter\n" +
        Items({dir + "/alpha/"}) + "ok\n");
    EXPECT_EQ(Stored(), dir + "/alpha/");
}

// The picture of docs/screenshots/page-exclude.png: with CFGP_SCREENSHOT_DIR
// set, the test leaves it there.
TEST_F(ExcludeE2E, Screenshot) {
    const char* keep = std::getenv("CFGP_SCREENSHOT_DIR");
    const std::string png =
        (keep != nullptr && *keep != '\0' ? std::string(keep) : m_product.Root()) +
        "/page-exclude.png";
    Store("/home/anna/Videos/*;/home/anna/.cache/*;*.iso;/var/lib/machines/*");
    Run("select 1093 2\nscreenshot " + Quoted(png) + "\ncancel\n", "result 42011\n");
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

} // namespace
