#include "PageTable.h"

const CFP_PAGE g_cfgPages[CFP_PAGE_COUNT] = {
    {0, 16000, 1071, 0x3, 0},  // CGeneral
    {0, 16007, 243, 0x2, 0},   // CSimpleSkin
    {0, 16014, 381, 0x1, 0},   // CEnhcd
    {0, 16011, 12533, 0xB, 0}, // CChest
    {0, 16002, 1073, 0x3, 0},  // CConfirm
    {0, 16001, 1074, 0x7, 0},  // CLanguage
    {0, 16003, 1072, 0x3, 0},  // CSounds
    {0, 16009, 336, 0x7, 0},   // CLogDlg
    {0, 16005, 12522, 0x3, 0}, // CExclude
    {0, 16006, 216, 0x3, 0},   // CUpdate
    {0, 16012, 12534, 0x3, 0}, // CConnection
    {0, 16010, 12532, 0x3, 0}, // CNetAlert
    {0, 3012, 1044, 0x2, 0},   // CSimpleReport
    {0, 16013, 12543, 0xB, 0}, // CSMTP
};
