/*
 * Holds the constants of the pages as read-only rows and finds a row by its template ID. A row
 * reaches its page through the CCfgPage constructor, which passes on the template and help map,
 * and copies the image and topic only if the flag is set. The maps have static storage, so the
 * rows' pointers stay valid while the program runs.
 */
#include "PageConstants.h"

namespace {

// Pairs run on across line breaks: 1046 ends the first line and its help ID 1263 starts the next.
// An odd number of values before the final 0 would shift every later pair.
const DWORD kGeneralHelp[] = {1043, 1029, 1044, 1030, 1045, 1262, 1046,
                              1263, 1047, 1264, 1048, 1265, 0};
const DWORD kConfirmHelp[] = {1076, 1031, 1075, 1032, 0};
const DWORD kSoundsHelp[] = {1073, 1034, 1125, 1266, 0};
const DWORD kLanguageHelp[] = {1037, 1033, 0};
const DWORD kExcludeHelp[] = {2000, 1035, 12505, 1036, 1027, 1037, 1093, 1267, 0};
const DWORD kNetAlertHelp[] = {1151, 1513, 2000,  1514, 12505, 1519, 1020, 1520,
                               1135, 1521, 12507, 1522, 1074,  1284, 0};
const DWORD kUpdateHelp[] = {1094, 1038, 1095, 1039, 1096, 1040, 1097, 1041, 1098,
                             1042, 1099, 1043, 1146, 1268, 1147, 1269, 0};
// Position decides what a number means: 1128 is a control in the first pair (1128, 1125) and a
// help ID in the fourth (1133, 1128).
const DWORD kTabProxyHelp[] = {1128, 1125, 1129, 1126, 1132, 1127, 1133,
                               1128, 1130, 1129, 1131, 1130, 0};
const DWORD kSimpleReportHelp[] = {1043, 1074, 1027, 1075, 1087, 1076, 1090, 1077, 1091, 1078, 1096,
                                   1079, 1093, 1080, 1094, 1081, 1095, 1082, 1092, 1083, 1088, 1084,
                                   1089, 1085, 1015, 1274, 1132, 1275, 1133, 1276, 0};

} // namespace

// The extern declarations in the header give these const rows external linkage; without them other
// source files could not link to them.
const CFP_PAGE_CONSTANTS g_pcGeneral = {CFP_IDD_GENERAL, true, 54, 0x10000, kGeneralHelp};
const CFP_PAGE_CONSTANTS g_pcSimpleSkin = {CFP_IDD_SIMPLESKIN, true, 44, 0x1000B, nullptr};
const CFP_PAGE_CONSTANTS g_pcConfirm = {CFP_IDD_CONFIRM, true, 45, 0x10002, kConfirmHelp};
const CFP_PAGE_CONSTANTS g_pcSounds = {CFP_IDD_SOUNDS, true, 47, 0x10004, kSoundsHelp};
const CFP_PAGE_CONSTANTS g_pcEnhcd = {CFP_IDD_ENHCD, true, 59, 0x10001, nullptr};
const CFP_PAGE_CONSTANTS g_pcConnection = {CFP_IDD_CONNECTION, true, 58, 0x1000C, nullptr};
const CFP_PAGE_CONSTANTS g_pcLogDlg = {CFP_IDD_LOGDLG, true, 55, 0x10007, nullptr};
const CFP_PAGE_CONSTANTS g_pcLanguage = {CFP_IDD_LANGUAGE, true, 46, 0x10003, kLanguageHelp};
const CFP_PAGE_CONSTANTS g_pcExclude = {CFP_IDD_EXCLUDE, true, 18, 0x10005, kExcludeHelp};
const CFP_PAGE_CONSTANTS g_pcChest = {CFP_IDD_CHEST, true, 8, 0x10008, nullptr};
const CFP_PAGE_CONSTANTS g_pcNetAlert = {CFP_IDD_NETALERT, true, 12, 0x10009, kNetAlertHelp};
const CFP_PAGE_CONSTANTS g_pcSMTP = {CFP_IDD_SMTP, true, 63, 0x1000A, nullptr};
const CFP_PAGE_CONSTANTS g_pcUpdate = {CFP_IDD_UPDATE, true, 48, 0x10006, kUpdateHelp};
const CFP_PAGE_CONSTANTS g_pcTabProxy = {CFP_IDD_TABPROXY, false, 0, 0, kTabProxyHelp};
const CFP_PAGE_CONSTANTS g_pcSimpleReport = {CFP_IDD_SIMPLEREPORT, true, 20, 0x20008,
                                             kSimpleReportHelp};

const CFP_PAGE_CONSTANTS* FindPageConstants(UINT nTemplateID) {
    // A row that is defined above but not listed here is not found by the search.
    static const CFP_PAGE_CONSTANTS* const kAll[] = {
        &g_pcGeneral,    &g_pcSimpleSkin, &g_pcConfirm,  &g_pcSounds,   &g_pcEnhcd,
        &g_pcConnection, &g_pcLogDlg,     &g_pcLanguage, &g_pcExclude,  &g_pcChest,
        &g_pcNetAlert,   &g_pcSMTP,       &g_pcUpdate,   &g_pcTabProxy, &g_pcSimpleReport};
    for (const CFP_PAGE_CONSTANTS* p : kAll)
        if (p->nTemplateID == nTemplateID)
            return p;
    return nullptr;
}
