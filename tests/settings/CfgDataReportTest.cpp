// The report settings of CCfgData over the real storage module: what the
// stored texts load as and how the record is written back.
#include "StorageFixture.h"

#include "CfgData.h"

#include <cstring>
#include <string>

namespace {
// Checks the round trip of the report settings between the stored object's texts and the record in
// CCfgData. A test usually puts texts in place with CReportObject::Set, calls LoadFresh, inspects
// the flags, then calls SaveAndRelease and reads the texts back. SaveAndRelease works on the
// object that LoadFresh made, so the load has to come first, and saving needs the storage that the
// load opened. The parameterised suites repeat this path for one property at a time, and the last
// two tests call the name helpers without any storage.
class CfgDataReport : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        InstallModule();
    }

    // LoadReport into a fresh settings object; the code must be 0.
    void LoadFresh() {
        // Replaces the object of an earlier load, so a second LoadFresh in one test sees only what
        // was stored. The result lives in a member because ASSERT_EQ needs a function returning
        // void.
        m_pData = std::make_unique<CCfgData>(&m_params);
        ASSERT_EQ(m_pData->LoadReport(), 0u);
    }

    void SaveAndRelease() {
        ASSERT_EQ(m_pData->SaveReport(), 0u);
        EXPECT_EQ(m_pData->ReleaseReport(), 0u);
    }

    DWORD Flags3() const { return m_pData->m_settings.dwFlags3; }

    CFP_PARAMS m_params{CFP_FLAG_SIMPLE, nullptr, 0};
    std::unique_ptr<CCfgData> m_pData;
};

constexpr DWORD kRecordBits = CFP_F3_RECORD_ALL;
constexpr DWORD kFormatBits = CFP_F3_REPORT_TXT | CFP_F3_REPORT_XML;

TEST_F(CfgDataReport, MissingObjectLoadsDefaultsAndIsCreatedWithAllFourProperties) {
    LoadFresh();
    // The two bits are 0x10 and 0x20. A missing object gets this shorter list, while an object
    // that exists but lacks ReportRecords gets 0x3C, as the next test shows.
    EXPECT_EQ(Flags3(), CFP_F3_RECORD_INFECTED | CFP_F3_RECORD_HARD_ERRORS);
    EXPECT_STREQ(m_pData->m_settings.szReportName, "*");
    EXPECT_EQ(m_pData->m_hReportObject, nullptr);
    EXPECT_NE(m_pData->m_hStorage, nullptr);
    // Loading alone does not create the object; that is left to the save.
    EXPECT_FALSE(CReportObject::Exists());

    SaveAndRelease();
    EXPECT_EQ(CReportObject::Dump(), "OverwriteReport=0\n"
                                     "Report=None\n"
                                     "ReportName=*\n"
                                     "ReportRecords=Infected;HardErrors\n");
}

TEST_F(CfgDataReport, EmptyObjectLoadsEveryDefault) {
    // Setting an unrelated property creates the object without any of the four report properties.
    // It also lets the test check that a save leaves foreign properties in place.
    CReportObject::Set("Unrelated", "x");
    LoadFresh();
    // 0x3C is Start 0x04, Stop 0x08, Infected 0x10 and HardErrors 0x20.
    EXPECT_EQ(Flags3(), 0x3Cu);
    EXPECT_STREQ(m_pData->m_settings.szReportName, "*");
    SaveAndRelease();
    EXPECT_EQ(CReportObject::Get("ReportRecords"), "Start;Stop;Infected;HardErrors");
    EXPECT_EQ(CReportObject::Get("Report"), "None");
    EXPECT_EQ(CReportObject::Get("OverwriteReport"), "0");
    EXPECT_EQ(CReportObject::Get("Unrelated"), "x");
}

// One row: the text put in the store, the record bits it loads as, and the text that a save
// without edits writes back.
struct SRecordsCase {
    const char* pszStored;
    DWORD dwBits;
    const char* pszSaved;
};

class CfgDataReportRecords : public CfgDataReport,
                             public ::testing::WithParamInterface<SRecordsCase> {};

TEST_P(CfgDataReportRecords, LoadsAsBitsAndSavesInTheFixedOrder) {
    const SRecordsCase& c = GetParam();
    CReportObject::Set("ReportRecords", c.pszStored);
    LoadFresh();
    EXPECT_EQ(Flags3() & kRecordBits, c.dwBits) << std::hex << Flags3();
    SaveAndRelease();
    EXPECT_EQ(CReportObject::Get("ReportRecords"), c.pszSaved);
}

// In "infected;;bogus;ok" the empty and unknown parts add nothing, so the bits are 0x10 | 0x100 =
// 0x110. The save writes OK before Infected because it follows its own order, not the stored one.
// Blanks are not trimmed, so " Start" and "Stop " are unknown names. An empty text means no
// records at all, unlike a missing property, which gives the default.
INSTANTIATE_TEST_SUITE_P(
    Texts, CfgDataReportRecords,
    ::testing::Values(
        SRecordsCase{"All", 0x1FC, "Start;Stop;OK;Infected;Skipped;HardErrors;SoftErrors"},
        SRecordsCase{"all;Start", 0x1FC, "Start;Stop;OK;Infected;Skipped;HardErrors;SoftErrors"},
        SRecordsCase{"infected;;bogus;ok", 0x110, "OK;Infected"},
        SRecordsCase{" Start;Stop ;Infected", 0x10, "Infected"},
        SRecordsCase{"SoftErrors;Skipped;", 0xC0, "Skipped;SoftErrors"}, SRecordsCase{";;", 0, ""},
        SRecordsCase{"", 0, ""}, SRecordsCase{"HARDERRORS;hardErrors", 0x20, "HardErrors"},
        SRecordsCase{"Stop;Start", 0x0C, "Start;Stop"}));

// One row: the stored word, the format bits it sets, and the spelling that is saved back.
struct SFormatCase {
    const char* pszStored;
    DWORD dwBits;
    const char* pszSaved;
};

class CfgDataReportFormat : public CfgDataReport,
                            public ::testing::WithParamInterface<SFormatCase> {};

TEST_P(CfgDataReportFormat, LoadsAsFormatBitsAndSavesTheCanonicalWord) {
    const SFormatCase& c = GetParam();
    CReportObject::Set("Report", c.pszStored);
    LoadFresh();
    EXPECT_EQ(Flags3() & kFormatBits, c.dwBits);
    SaveAndRelease();
    EXPECT_EQ(CReportObject::Get("Report"), c.pszSaved);
}

// A word must match as a whole apart from letter case, so " XML" with its leading blank sets no
// bit. Whatever sets no bit is saved as None, which replaces an unknown word such as HTML.
INSTANTIATE_TEST_SUITE_P(Words, CfgDataReportFormat,
                         ::testing::Values(SFormatCase{"xml", CFP_F3_REPORT_XML, "XML"},
                                           SFormatCase{"TXT", CFP_F3_REPORT_TXT, "TXT"},
                                           SFormatCase{"tXt", CFP_F3_REPORT_TXT, "TXT"},
                                           SFormatCase{"None", 0, "None"},
                                           SFormatCase{"HTML", 0, "None"},
                                           SFormatCase{" XML", 0, "None"},
                                           SFormatCase{"", 0, "None"}));

struct SOverwriteCase {
    const char* pszStored;
    bool bOn;
};

class CfgDataReportOverwrite : public CfgDataReport,
                               public ::testing::WithParamInterface<SOverwriteCase> {};

TEST_P(CfgDataReportOverwrite, LeadingNumberDecidesAndIsSavedAsOneOrZero) {
    const SOverwriteCase& c = GetParam();
    CReportObject::Set("OverwriteReport", c.pszStored);
    LoadFresh();
    EXPECT_EQ((Flags3() & CFP_F3_OVERWRITE_REPORT) != 0, c.bOn);
    SaveAndRelease();
    EXPECT_EQ(CReportObject::Get("OverwriteReport"), c.bOn ? "1" : "0");
}

// Any number other than zero turns the switch on, including -1. Leading blanks are skipped, so " 7
// files" reads as 7, and text without a number counts as 0. The original number is not kept: "2"
// comes back as "1".
INSTANTIATE_TEST_SUITE_P(Numbers, CfgDataReportOverwrite,
                         ::testing::Values(SOverwriteCase{"2", true}, SOverwriteCase{"1", true},
                                           SOverwriteCase{"0", false}, SOverwriteCase{"-1", true},
                                           SOverwriteCase{" 7 files", true},
                                           SOverwriteCase{"yes", false},
                                           SOverwriteCase{"", false}));

TEST_F(CfgDataReport, BothFormatBitsSaveAnEmptyWord) {
    CReportObject::Set("Report", "TXT");
    LoadFresh();
    // One stored word sets at most one format bit, so both can be set only by editing the record.
    // Neither word fits then, and the empty text that is saved loads as no format next time.
    m_pData->m_settings.dwFlags3 |= kFormatBits;
    SaveAndRelease();
    EXPECT_EQ(CReportObject::Get("Report"), "");
}

TEST_F(CfgDataReport, ReportNameIsReadStraightAndCutToTheField) {
    const std::string longName = "/var/reports/" + std::string(400, 'r') + ".txt";
    CReportObject::Set("ReportName", longName.c_str());
    LoadFresh();
    // The stored name has 13 + 400 + 4 = 417 characters. The field keeps the first 259 and a
    // terminating null, so the ".txt" at the end is lost.
    EXPECT_EQ(std::string(m_pData->m_settings.szReportName), longName.substr(0, 259));

    // The name contains a character outside ASCII, which must reach the store with its bytes
    // unchanged.
    std::strcpy(m_pData->m_settings.szReportName, "/home/u/Bericht über Viren.xml");
    SaveAndRelease();
    EXPECT_EQ(CReportObject::Get("ReportName"), "/home/u/Bericht über Viren.xml");
}

TEST_F(CfgDataReport, EditedRecordSurvivesAFreshLoad) {
    LoadFresh();
    // Assigns the whole word instead of adding bits, which also drops the default Infected and
    // HardErrors. The second load must not bring them back.
    m_pData->m_settings.dwFlags3 =
        CFP_F3_REPORT_XML | CFP_F3_RECORD_START | CFP_F3_RECORD_OK | CFP_F3_OVERWRITE_REPORT;
    std::strcpy(m_pData->m_settings.szReportName, "scan.xml");
    SaveAndRelease();

    LoadFresh();
    EXPECT_EQ(Flags3(),
              CFP_F3_REPORT_XML | CFP_F3_RECORD_START | CFP_F3_RECORD_OK | CFP_F3_OVERWRITE_REPORT);
    EXPECT_STREQ(m_pData->m_settings.szReportName, "scan.xml");
    // This load finds the object that the first save created. After the first load, with nothing
    // stored yet, the handle would be null.
    EXPECT_NE(m_pData->m_hReportObject, nullptr);
    EXPECT_EQ(m_pData->ReleaseReport(), 0u);
}

TEST_F(CfgDataReport, LoadAndSaveWithCallerFlagCarryTheReportSettings) {
    CReportObject::Set("Report", "txt");
    CReportObject::Set("ReportRecords", "Stop;SoftErrors");
    CReportObject::Set("ReportName", "/reports/scan.txt");
    CCfgData data(&m_params);
    ASSERT_EQ(data.Load(), 0u);
    // Only the report bits are compared, so the check does not depend on other flags in the same
    // word.
    EXPECT_EQ(data.m_settings.dwFlags3 & (kFormatBits | kRecordBits | CFP_F3_OVERWRITE_REPORT),
              CFP_F3_REPORT_TXT | CFP_F3_RECORD_STOP | CFP_F3_RECORD_SOFT_ERRORS);
    EXPECT_STREQ(data.m_settings.szReportName, "/reports/scan.txt");
    // The storage stays open for the dialog and the save.
    EXPECT_NE(data.m_hStorage, nullptr);

    data.m_settings.dwFlags3 |= CFP_F3_OVERWRITE_REPORT | CFP_F3_RECORD_START;
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(data.ReleaseReport(), 0u);
    // Start, added after the load, comes first because of the fixed order, and the stored "txt" is
    // now written as TXT.
    EXPECT_EQ(CReportObject::Dump(), "OverwriteReport=1\n"
                                     "Report=TXT\n"
                                     "ReportName=/reports/scan.txt\n"
                                     "ReportRecords=Start;Stop;SoftErrors\n");
}

TEST_F(CfgDataReport, ReleaseClosesEverythingOnceAndThenDoesNothing) {
    LoadFresh();
    EXPECT_EQ(m_pData->ReleaseReport(), 0u);
    EXPECT_EQ(m_pData->m_hStorageLib, nullptr);
    EXPECT_EQ(m_pData->m_hStorage, nullptr);
    // The handles are already null, so a second release has nothing to close and still reports
    // success.
    EXPECT_EQ(m_pData->ReleaseReport(), 0u);
    // Without the storage nothing can be saved, and saying so beats a crash.
    EXPECT_EQ(m_pData->SaveReport(), CFP_E_FAILED);
}

TEST(CfgDataReportNames, RecordNamesIgnoreCaseAndNothingElseMatches) {
    EXPECT_EQ(CCfgData::ReportRecordFromName("Start"), 0x4u);
    EXPECT_EQ(CCfgData::ReportRecordFromName("stop"), 0x8u);
    EXPECT_EQ(CCfgData::ReportRecordFromName("INFECTED"), 0x10u);
    EXPECT_EQ(CCfgData::ReportRecordFromName("HardErrors"), 0x20u);
    EXPECT_EQ(CCfgData::ReportRecordFromName("softerrors"), 0x40u);
    EXPECT_EQ(CCfgData::ReportRecordFromName("Skipped"), 0x80u);
    EXPECT_EQ(CCfgData::ReportRecordFromName("ok"), 0x100u);
    // 0x1FC is the sum of the seven single bits above, from 0x4 to 0x100.
    EXPECT_EQ(CCfgData::ReportRecordFromName("aLL"), 0x1FCu);
    // The helper takes one complete name: it neither trims blanks nor splits lists nor accepts a
    // longer word that begins with a known name. Zero means unknown, so a caller can OR the result
    // in without checking it.
    for (const char* other : {"", " OK", "OK ", "Okay", "Start;Stop", "Infected\t"}) {
        EXPECT_EQ(CCfgData::ReportRecordFromName(other), 0u) << "[" << other << "]";
    }
}

TEST(CfgDataReportNames, AppendRecordNameJoinsWithSemicolonsOnlyForSetBits) {
    const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
    CCfgData data(&params);
    data.m_settings.dwFlags3 = CFP_F3_RECORD_STOP | CFP_F3_RECORD_SKIPPED;
    char text[260] = "";
    // The Start bit is clear in the record, so the text stays as it was. For a set bit the
    // semicolon is added only when the text already holds a name.
    data.AppendRecordName(CFP_F3_RECORD_START, "Start", text, sizeof(text));
    EXPECT_STREQ(text, "");
    data.AppendRecordName(CFP_F3_RECORD_STOP, "Stop", text, sizeof(text));
    EXPECT_STREQ(text, "Stop");
    data.AppendRecordName(CFP_F3_RECORD_SKIPPED, "Skipped", text, sizeof(text));
    EXPECT_STREQ(text, "Stop;Skipped");

    // "Stop;Skipped" would need 12 characters and a terminating null, 13 bytes in all, but only 8
    // are there. The name is left out whole, because a cut one such as "Stop;Sk" would load as an
    // unknown name.
    char tiny[8] = "Stop";
    data.AppendRecordName(CFP_F3_RECORD_SKIPPED, "Skipped", tiny, sizeof(tiny));
    EXPECT_STREQ(tiny, "Stop");
}
} // namespace
