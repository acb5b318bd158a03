// Two real processes saving different report settings at the same time.
#include "ReportSets.h"
#include "StorageFixture.h"

#include <HolderProcess.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {
// Runs two STORAGE_PEER processes that save different report sets, then inspects the stored result
// from this process.
class ConcurrentWriters : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        InstallModule();
    }

    // Starts both writers, lets them go together, and expects both to succeed.
    void RunBoth(int rounds, bool locked) {
        // Passed to both writers, so they either both take the access lock or both go without it.
        const std::string lock = locked ? "1" : "0";
        CHolderProcess a(STORAGE_PEER, {"save", std::to_string(rounds), "a", lock});
        CHolderProcess b(STORAGE_PEER, {"save", std::to_string(rounds), "b", lock});
        // Both greetings are awaited before either "go", so a slow start of one process cannot let
        // the other finish its rounds alone.
        ASSERT_EQ(a.Greeting(), "ready");
        ASSERT_EQ(b.Greeting(), "ready");
        a.Post("go");
        b.Post("go");
        EXPECT_EQ(a.Finish(), 0);
        EXPECT_EQ(b.Finish(), 0);
    }

    // Compares the name together with its "=", so "Report" does not match a "ReportName=" line.
    // Returns an empty text when the property is missing.
    static std::string Line(const std::string& dump, const std::string& property) {
        std::istringstream lines(dump);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind(property + "=", 0) == 0) {
                return line;
            }
        }
        return {};
    }
};

TEST_F(ConcurrentWriters, UnderTheAccessLockTheLastSaveStandsWhole) {
    RunBoth(100, true);
    const std::string dump = CReportObject::Dump();
    EXPECT_TRUE(dump == kReportSetA.pszStored || dump == kReportSetB.pszStored) << dump;
}

TEST_F(ConcurrentWriters, WithoutTheLockEveryPropertyHoldsOneWritersValue) {
    RunBoth(100, false);
    const std::string dump = CReportObject::Dump();
    // Each property is compared alone, so Report from one writer beside ReportName from the other
    // passes, but a value that is neither writer's fails.
    for (const char* property : {"OverwriteReport", "Report", "ReportName", "ReportRecords"}) {
        const std::string line = Line(dump, property);
        EXPECT_TRUE(line == Line(kReportSetA.pszStored, property) ||
                    line == Line(kReportSetB.pszStored, property))
            << property << " in\n"
            << dump;
    }
    // No property appears twice, none is lost, nothing else is there.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 4) << dump;
}
} // namespace
