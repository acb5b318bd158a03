// Two complete, different sets of report settings that concurrent writers
// save, with the texts each leaves in the report object.
#pragma once

#include "CfpSettings.h"

#include <string>

struct SReportSet {
    DWORD dwFlags3;
    const char* pszReportName;
    // The properties as the storage then holds them, NAME=VALUE lines.
    const char* pszStored;
};

inline const SReportSet kReportSetA{
    CFP_F3_REPORT_TXT | CFP_F3_RECORD_START | CFP_F3_RECORD_STOP | CFP_F3_OVERWRITE_REPORT,
    "/reports/a.txt",
    "OverwriteReport=1\nReport=TXT\nReportName=/reports/a.txt\nReportRecords=Start;Stop\n"};

inline const SReportSet kReportSetB{CFP_F3_REPORT_XML | CFP_F3_RECORD_OK | CFP_F3_RECORD_SKIPPED |
                                        CFP_F3_RECORD_SOFT_ERRORS,
                                    "/reports/b.xml",
                                    "OverwriteReport=0\nReport=XML\nReportName=/reports/b.xml\n"
                                    "ReportRecords=OK;Skipped;SoftErrors\n"};

inline const SReportSet* ReportSetByName(const std::string& name) {
    return name == "a" ? &kReportSetA : name == "b" ? &kReportSetB : nullptr;
}
