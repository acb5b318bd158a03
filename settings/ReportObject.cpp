/*
 * Keeps the report's record names in two tables, one for reading and one for writing, built from
 * the same constants so that a word and its bits cannot differ between them.
 */
#include "ReportObject.h"

#include <iterator>

namespace {

constexpr SCfgChoice kStart = {"Start", CFP_F3_RECORD_START};
constexpr SCfgChoice kStop = {"Stop", CFP_F3_RECORD_STOP};
constexpr SCfgChoice kInfected = {"Infected", CFP_F3_RECORD_INFECTED};
constexpr SCfgChoice kHardErrors = {"HardErrors", CFP_F3_RECORD_HARD_ERRORS};
constexpr SCfgChoice kSoftErrors = {"SoftErrors", CFP_F3_RECORD_SOFT_ERRORS};
constexpr SCfgChoice kSkipped = {"Skipped", CFP_F3_RECORD_SKIPPED};
constexpr SCfgChoice kOK = {"OK", CFP_F3_RECORD_OK};
constexpr SCfgChoice kAll = {"All", CFP_F3_RECORD_ALL};

constexpr SCfgChoice kRecordNames[] = {kStart,      kStop,    kInfected, kHardErrors,
                                       kSoftErrors, kSkipped, kOK,       kAll};

} // namespace

// An unknown word gives no bits.
const SCfgChoices g_cfgReportRecordNames = {kRecordNames, std::size(kRecordNames), "", 0};

// This is the order of the stored text, not that of kRecordNames: OK is third here and seventh
// there.
const SCfgChoice* const g_cfgReportRecordOrder[] = {
    &kStart, &kStop, &kOK, &kInfected, &kSkipped, &kHardErrors, &kSoftErrors};
const std::size_t g_nCfgReportRecordOrder = std::size(g_cfgReportRecordOrder);
