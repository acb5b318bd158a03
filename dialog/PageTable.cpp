/*
 * Lists the dialog's pages in tree order, all at top level, each with the caller flags that bring
 * it in.
 */
#include "PageTable.h"

#include <cfgp/CfgResource.h>

// One shared bit is enough: caller flag 0x4 matches only the 0x7 rows (language, logging), and 0x8
// only the 0xB rows (chest, SMTP). A row left out would be zero-filled, and its mask 0 matches no
// caller.
const CFP_PAGE g_cfgPages[CFP_PAGE_COUNT] = {
    {0, IDS_PAGE_GENERAL, IDD_PAGE_GENERAL, 0x3, 0},       // CGeneral
    {0, IDS_PAGE_SIMPLESKIN, IDD_PAGE_SIMPLESKIN, 0x2, 0}, // CSimpleSkin
    {0, IDS_PAGE_ENHANCED, IDD_PAGE_ENHANCED, 0x1, 0},     // CEnhcd
    {0, IDS_PAGE_CHEST, IDD_PAGE_CHEST, 0xB, 0},           // CChest
    {0, IDS_PAGE_CONFIRM, IDD_PAGE_CONFIRM, 0x3, 0},       // CConfirm
    {0, IDS_PAGE_LANGUAGE, IDD_PAGE_LANGUAGE, 0x7, 0},     // CLanguage
    {0, IDS_PAGE_SOUNDS, IDD_PAGE_SOUNDS, 0x3, 0},         // CSounds
    {0, IDS_PAGE_LOGGING, IDD_PAGE_LOGGING, 0x7, 0},       // CLogDlg
    {0, IDS_PAGE_EXCLUDE, IDD_PAGE_EXCLUDE, 0x3, 0},       // CExclude
    {0, IDS_PAGE_UPDATE, IDD_PAGE_UPDATE, 0x3, 0},         // CUpdate
    {0, IDS_PAGE_CONNECTION, IDD_PAGE_CONNECTION, 0x3, 0}, // CConnection
    {0, IDS_PAGE_NETALERT, IDD_PAGE_NETALERT, 0x3, 0},     // CNetAlert
    {0, IDS_PAGE_REPORT, IDD_PAGE_REPORT, 0x2, 0},         // CSimpleReport
    {0, IDS_PAGE_SMTP, IDD_PAGE_SMTP, 0xB, 0},             // CSMTP
};
