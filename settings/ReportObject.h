// The report settings object of the simple interface in the product's storage
// library: which object it is, and the names of the kinds of records a report
// holds. Its properties are keys of the key table (CfgKeys::Report,
// ReportName, ReportRecords, OverwriteReport). The settings and
// tarvo-settings reach the object through these names alone.
#pragma once

#include "SettingKeys.h"

// Object "*Simple" of type 1 in storage number 2.
#define CFP_REPORT_STORAGE 2u
#define CFP_REPORT_OBJECT_TYPE 1u
#define CFP_REPORT_OBJECT_NAME "*Simple"
// Its properties: Report, ReportName, OverwriteReport and ReportRecords.
#define CFP_REPORT_PROPERTY_COUNT 4

// The record names ReportRecords is read with ("All" stands for all seven).
extern const SCfgChoices g_cfgReportRecordNames;
// The same names in the order the records text is written; "All" is never
// written.
extern const SCfgChoice* const g_cfgReportRecordOrder[];
extern const std::size_t g_nCfgReportRecordOrder;
