// tarvo-settings report, run as a real program over the storage module that
// the plug-in uses.
#include "StorageFixture.h"

#include <ProcessRun.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Runs the report commands of tarvo-settings as a separate program on the storage in the fixture's
// home folder, and checks exit status and output: 0 for success, 1 for a storage failure, 2 for
// wrong use and 3 for something that is not there. The storage module has to be installed before
// the first command. State passes between runs through the storage file, which CReportObject and
// CCfgData also use from within the test process.
class ReportTool : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        InstallModule();
    }

    static SRunResult Tool(const std::vector<std::string>& args) {
        std::vector<std::string> all{"report"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(CFGP_BIN_DIR "/tarvo-settings", all);
    }

    // Counts line ends, so a result of 1 also requires that the message ends with a newline.
    static size_t Lines(const std::string& text) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(ReportTool, SetGetListAndDeleteTheReportObject) {
    EXPECT_EQ(Tool({"list"}).status, 3);
    EXPECT_EQ(Tool({"get", "Report"}).status, 3);
    EXPECT_EQ(Tool({"delete-object"}).status, 3);

    EXPECT_EQ(Tool({"set", "Report", "XML"}).status, 0);
    EXPECT_EQ(Tool({"set", "ReportName", "/tmp/a b;c=d.xml"}).status, 0);
    EXPECT_EQ(Tool({"set", "ReportRecords", ""}).status, 0);

    const SRunResult get = Tool({"get", "report"});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "XML\n");
    // An empty value is still a stored property: it prints as a bare newline, while the absent
    // OverwriteReport below gives status 3.
    EXPECT_EQ(Tool({"get", "ReportRecords"}).out, "\n");
    const SRunResult absent = Tool({"get", "OverwriteReport"});
    EXPECT_EQ(absent.status, 3);
    EXPECT_EQ(Lines(absent.err), 1u) << absent.err;

    const SRunResult list = Tool({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "Report=XML\nReportName=/tmp/a b;c=d.xml\nReportRecords=\n");

    EXPECT_EQ(Tool({"delete-object"}).status, 0);
    EXPECT_EQ(Tool({"list"}).status, 3);
    EXPECT_FALSE(CReportObject::Exists());
}

TEST_F(ReportTool, ShowsWhatThePlugInSavedAndFeedsWhatItLoads) {
    ASSERT_EQ(Tool({"set", "ReportRecords", "All"}).status, 0);
    ASSERT_EQ(Tool({"set", "Report", "txt"}).status, 0);
    const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
    CCfgData data(&params);
    ASSERT_EQ(data.LoadReport(), 0u);
    // "All" becomes the full set of record flags, and the lower-case "txt" is accepted as the text
    // format.
    EXPECT_EQ(data.m_settings.dwFlags3, CFP_F3_RECORD_ALL | CFP_F3_REPORT_TXT);
    ASSERT_EQ(data.SaveReport(), 0u);
    EXPECT_EQ(data.ReleaseReport(), 0u);

    // Saving writes the whole object: OverwriteReport and ReportName appear though they were never
    // set, "txt" comes back as TXT, and All is spelled out as seven record names.
    EXPECT_EQ(Tool({"list"}).out, "OverwriteReport=0\n"
                                  "Report=TXT\n"
                                  "ReportName=*\n"
                                  "ReportRecords=Start;Stop;OK;Infected;Skipped;HardErrors;"
                                  "SoftErrors\n");
}

TEST_F(ReportTool, BadUsageExitsTwo) {
    const std::vector<std::vector<std::string>> cases{
        {},      {"get"}, {"get", "A", "B"}, {"set", "A"}, {"list", "x"}, {"delete-object", "x"},
        {"frob"}};
    for (const auto& args : cases) {
        const SRunResult result = Tool(args);
        EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args[0]);
        // One line that names the problem, not the whole usage text.
        EXPECT_EQ(Lines(result.err), 1u) << result.err;
        EXPECT_NE(result.err.find("report"), std::string::npos) << result.err;
    }
}

TEST_F(ReportTool, StorageFailuresExitOneWithOneLine) {
    // The temporary stream closes at the end of this statement, so the tool finds all 4096 bytes.
    // A file that is no storage must give 1, not the 3 of a missing object.
    std::ofstream(StoragePath(), std::ios::binary) << std::string(4096, 'x');
    SRunResult result = Tool({"list"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.err), 1u) << result.err;

    std::filesystem::remove(m_home / "libkivDbs.so");
    result = Tool({"set", "Report", "XML"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
}
} // namespace
