// The report page end to end: the report object "*Simple" set up and read
// back with tarvo-settings, the page driven through cfgp-host as a person
// does for the simple interface (caller flags 0x2).
#include "ProductFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using SReport = std::map<std::string, std::string>;

// Checks the report page from outside, with separate programs that share nothing but the product
// folder. A test usually puts properties into the report object with Store, plays a script of
// steps against the page with Run, and reads the object back with Stored. Since the state passes
// through the stored object, Run has to end with ok before changes can show up in Stored. The
// steps name controls by number, and their effect on the stored properties shows which control
// stands for what.
class SimpleReportE2E : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no program is started without a
    // product folder.
    void SetUp() override { ASSERT_TRUE(m_product.Ok()) << m_product.Error(); }

    // Puts the steps behind a fixed start that waits for dialog 1034 and turns to page 1044. Steps
    // must each end with a newline. The host's whole output has to equal result, so a test that
    // cancels passes "result 42011\n" instead of the default; the exit status is 0 in both cases.
    void Run(const std::string& steps, const std::string& result = "result 0\n") {
        const std::string script = "wait 1034\npage 1044\n" + steps;
        SRunResult r = RunProgram(BuildProgram("cfgp-host"),
                                  {"--home", m_product.Home(), "--flags", "0x2", "--script",
                                   m_product.WriteFile("script.txt", script)});
        EXPECT_EQ(r.status, 0) << script << "\n" << r.err;
        EXPECT_EQ(r.out, result) << r.err;
    }
    // Returns the result unchecked, because a failing status can be what the caller wants to see,
    // as with the missing object.
    SRunResult Settings(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--home", m_product.Home(), "report"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(BuildProgram("tarvo-settings"), all);
    }
    // Runs the settings program once per property. Properties not named keep their stored value,
    // which later steps of a test build on.
    void Store(const SReport& properties) {
        for (const auto& [name, value] : properties)
            ASSERT_EQ(Settings({"set", name, value}).status, 0) << name;
    }
    // The report object's properties, as tarvo-settings lists them.
    SReport Stored() {
        SRunResult r = Settings({"list"});
        SReport properties;
        std::size_t start = 0;
        while (start < r.out.size()) {
            std::size_t end = r.out.find('\n', start);
            // A last line without a newline still counts: end becomes the size, start then passes
            // it and the loop stops.
            if (end == std::string::npos)
                end = r.out.size();
            const std::string line = r.out.substr(start, end - start);
            const std::size_t eq = line.find('=');
            // Lines without "=" are dropped. The split is at the first "=", so a value may contain
            // more of them: "ReportName=/a=b" gives "/a=b".
            if (eq != std::string::npos)
                properties[line.substr(0, eq)] = line.substr(eq + 1);
            start = end + 1;
        }
        return properties;
    }
    // Keeps a path with spaces together as one argument of a step. Nothing is escaped, so the text
    // must not contain a double quote.
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    CProductFolder m_product;
};

// The name "*" stands for the default: the field shows the report folder, greyed, while 1132 is
// chosen. Choosing 1133 frees the field and the browse button, and going back locks them again.
TEST_F(SimpleReportE2E, DefaultNameShowsTheReportFolderAndStaysStar) {
    Store({{"Report", "TXT"}, {"ReportName", "*"}, {"ReportRecords", "Start"}});
    Run("expect 1043 checked\nexpect 1088 checked\nexpect 1132 checked\n"
        "expect 1087 text " +
        Quoted(m_product.Home() + "/Report") +
        "\n"
        "expect 1087 disabled\nexpect 1027 disabled\n"
        "click 1133\nexpect 1087 enabled\nexpect 1027 enabled\n"
        "click 1132\nexpect 1087 disabled\nexpect 1027 disabled\nok\n");
    // The folder shown in the field must not replace the "*". OverwriteReport is listed as "0"
    // although the test never set it.
    EXPECT_EQ(Stored(), (SReport{{"OverwriteReport", "0"},
                                 {"Report", "TXT"},
                                 {"ReportName", "*"},
                                 {"ReportRecords", "Start"}}));
}

TEST_F(SimpleReportE2E, OwnPathEnablesTheNameControlsAndIsStoredAsTyped) {
    // A name other than "*" makes the page open with 1133 chosen.
    Store({{"Report", "XML"}, {"ReportName", "/srv/scan.rpt"}});
    Run("expect 1089 checked\nexpect 1133 checked\nexpect 1087 text \"/srv/scan.rpt\"\n"
        "expect 1087 enabled\nexpect 1027 enabled\n"
        "type 1087 \"/srv/other report.rpt\"\nok\n");
    EXPECT_EQ(Stored()["ReportName"], "/srv/other report.rpt");
    EXPECT_EQ(Stored()["Report"], "XML");
}

TEST_F(SimpleReportE2E, FormatsShowAsTheyAreStored) {
    // The boxes that follow the report switch 1043: seven for the kinds of record and 1015 for
    // overwriting.
    const char* const kRecordBoxes[] = {"1090", "1091", "1092", "1093",
                                        "1094", "1095", "1096", "1015"};
    const struct {
        const char* stored;
        const char* shown; // the checks of 1043, 1088 and 1089
        const char* storedAfterOk;
    } cases[] = {
        {"None", "expect 1043 unchecked\nexpect 1088 checked\nexpect 1089 unchecked\n", "None"},
        {"TXT", "expect 1043 checked\nexpect 1088 checked\nexpect 1089 unchecked\n", "TXT"},
        {"XML", "expect 1043 checked\nexpect 1088 unchecked\nexpect 1089 checked\n", "XML"},
        // Any other word is no format.
        {"html", "expect 1043 unchecked\nexpect 1088 checked\nexpect 1089 unchecked\n", "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store({{"Report", c.stored}});
        std::string state = c.shown;
        // Taken from the value after OK, not from the stored one, so that "html" counts as off
        // like "None".
        const bool bOn = std::string(c.storedAfterOk) != "None";
        for (const char* id : kRecordBoxes)
            state += std::string("expect ") + id + (bOn ? " enabled\n" : " disabled\n");
        Run(state + "ok\n");
        EXPECT_EQ(Stored()["Report"], c.storedAfterOk);
    }
    // Switched on from "None": the other controls follow, OK stores TXT.
    Store({{"Report", "None"}});
    // TXT results because 1088 is already checked while the report is off. The name field stays
    // disabled since the name is still the default.
    Run("click 1043\nexpect 1090 enabled\nexpect 1088 enabled\nexpect 1087 disabled\nok\n");
    EXPECT_EQ(Stored()["Report"], "TXT");
}

TEST_F(SimpleReportE2E, ReportOffKeepsNameRecordsAndOverwriteAsLoaded) {
    Store({{"Report", "TXT"},
           {"ReportName", "/srv/scan.rpt"},
           {"ReportRecords", "Start;OK"},
           {"OverwriteReport", "1"}});
    // Start is unticked, Infected ticked, overwriting unticked and XML chosen before the report is
    // switched off. With the report off, OK may write only that fact.
    Run("click 1090\nclick 1092\nclick 1015\nclick 1089\n"
        "type 1087 \"/elsewhere.rpt\"\n"
        "click 1043\nexpect 1090 disabled\nok\n");
    // Only Report differs from what was stored at the start.
    EXPECT_EQ(Stored(), (SReport{{"OverwriteReport", "1"},
                                 {"Report", "None"},
                                 {"ReportName", "/srv/scan.rpt"},
                                 {"ReportRecords", "Start;OK"}}));
    // Switched on again, the changes reach the object.
    Store({{"Report", "TXT"}});
    // From "Start;OK", 1090 takes out Start and 1092 adds Infected, giving "OK;Infected"; 1015
    // turns the overwrite value from 1 to 0.
    Run("click 1090\nclick 1092\nclick 1015\nclick 1089\nok\n");
    EXPECT_EQ(Stored(), (SReport{{"OverwriteReport", "0"},
                                 {"Report", "XML"},
                                 {"ReportName", "/srv/scan.rpt"},
                                 {"ReportRecords", "OK;Infected"}}));
}

TEST_F(SimpleReportE2E, BrowsingStartsAtTheStoredNameAndPutsTheChosenPathInTheField) {
    const std::string folder = m_product.Root() + "/reports";
    fs::create_directories(folder);
    std::ofstream(folder + "/old.rpt") << "report\n";
    Store({{"Report", "TXT"}, {"ReportName", folder + "/old.rpt"}});
    // A typed path does not move the dialog: a bare name lands in the stored
    // name's folder, and the default extension is added.
    Run("type 1087 \"/somewhere/else/typed.rpt\"\n"
        "click 1027\nfile \"weekly\"\n"
        "expect 1087 text " +
        Quoted(folder + "/weekly.rpt") +
        "\n"
        // Cancel leaves the field and shows nothing (a message box would take
        // the last ok and keep the dialog open).
        "click 1027\nfile cancel\n"
        "expect 1087 text " +
        Quoted(folder + "/weekly.rpt") + "\nok\n");
    // OK stores the path from the first browse, neither the typed path nor the old name.
    EXPECT_EQ(Stored()["ReportName"], folder + "/weekly.rpt");
}

TEST_F(SimpleReportE2E, AMissingObjectShowsTheDefaultsAndOkCreatesIt) {
    // Status 3 tells that the object is missing. If it existed, the defaults below would prove
    // nothing, so the test stops here.
    ASSERT_EQ(Settings({"list"}).status, 3) << "no report object yet";
    Run("expect 1043 unchecked\nexpect 1088 checked\nexpect 1132 checked\n"
        "expect 1092 checked\nexpect 1093 checked\nexpect 1090 unchecked\n"
        "expect 1015 unchecked\nok\n");
    // OK writes the whole set of defaults, although no control was touched.
    EXPECT_EQ(Stored(), (SReport{{"OverwriteReport", "0"},
                                 {"Report", "None"},
                                 {"ReportName", "*"},
                                 {"ReportRecords", "Infected;HardErrors"}}));
}

TEST_F(SimpleReportE2E, CancelChangesNothing) {
    Store({{"Report", "XML"}, {"ReportName", "/srv/scan.rpt"}});
    // Read through the same listing as the later check, so properties that Store did not name are
    // compared as well.
    const SReport before = Stored();
    Run("click 1132\nclick 1043\ncancel\n", "result 42011\n");
    EXPECT_EQ(Stored(), before);
}

TEST_F(SimpleReportE2E, CompletionProposesTheEntriesOfTheTypedFolder) {
    const std::string folder = m_product.Root() + "/out";
    fs::create_directories(folder + "/daily");
    std::ofstream(folder + "/day.rpt") << "";
    std::ofstream(folder + "/night.rpt") << "";
    Store({{"Report", "TXT"}, {"ReportName", "/srv/scan.rpt"}});
    // "da" matches the folder, proposed with a trailing slash, and day.rpt, but not night.rpt.
    // Once the full name is in the field, the list of proposals must be empty.
    Run("type 1087 " + Quoted(folder + "/da") +
        "\nexpect 1087 completions \"daily/\" \"day.rpt\"\n"
        "complete 1087 \"day.rpt\"\nexpect 1087 text " +
        Quoted(folder + "/day.rpt") + "\nexpect 1087 completions\nok\n");
    EXPECT_EQ(Stored()["ReportName"], folder + "/day.rpt");
}

// The picture of docs/screenshots/page-report.png: with CFGP_SCREENSHOT_DIR
// set, the test leaves it there.
TEST_F(SimpleReportE2E, Screenshot) {
    const char* keep = std::getenv("CFGP_SCREENSHOT_DIR");
    // An empty variable counts as unset, and the picture then goes into the test's own folder.
    const std::string png =
        (keep != nullptr && *keep != '\0' ? std::string(keep) : m_product.Root()) +
        "/page-report.png";
    Store({{"Report", "TXT"},
           {"ReportName", "/home/anna/Reports/weekly.rpt"},
           {"ReportRecords", "Start;Stop;Infected;HardErrors"}});
    Run("screenshot " + Quoted(png) + "\ncancel\n", "result 42011\n");
    std::ifstream in(png, std::ios::binary);
    // Zero-filled, so a missing or short file fails the comparison instead of leaving undefined
    // bytes.
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with the byte 0x89, followed by these three letters.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

} // namespace
