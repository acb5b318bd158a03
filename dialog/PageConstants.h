// The constants each page class passes to CCfgPage and sets after it: the
// template, the icon index in the UI library's image lists, the help topic of
// the page and its per-control help map. One row per page class; every page
// constructor reads its row from here, so each constant is written once.
#pragma once

#include <win32/WinTypes.h>

struct CFP_PAGE_CONSTANTS {
    UINT nTemplateID;
    // False for a page that leaves m_nImage and m_nHelpID as CCfgTab set them.
    bool bSetsImageAndHelp;
    int nImage;
    DWORD nHelpID;
    // Null, or zero-terminated (control ID, help ID) pairs.
    const DWORD* pHelpIDs;
};

// Template IDs of the page classes.
enum : UINT {
    CFP_IDD_GENERAL = 1071,
    CFP_IDD_SIMPLESKIN = 243,
    CFP_IDD_CONFIRM = 1073,
    CFP_IDD_SOUNDS = 1072,
    CFP_IDD_ENHCD = 381,
    CFP_IDD_CONNECTION = 12534,
    CFP_IDD_LOGDLG = 336,
    CFP_IDD_LANGUAGE = 1074,
    CFP_IDD_EXCLUDE = 12522,
    CFP_IDD_CHEST = 12533,
    CFP_IDD_NETALERT = 12532,
    CFP_IDD_SMTP = 12543,
    CFP_IDD_UPDATE = 216,
    CFP_IDD_TABPROXY = 256,
    CFP_IDD_SIMPLEREPORT = 1044,
};

extern const CFP_PAGE_CONSTANTS g_pcGeneral;
extern const CFP_PAGE_CONSTANTS g_pcSimpleSkin;
extern const CFP_PAGE_CONSTANTS g_pcConfirm;
extern const CFP_PAGE_CONSTANTS g_pcSounds;
extern const CFP_PAGE_CONSTANTS g_pcEnhcd;
extern const CFP_PAGE_CONSTANTS g_pcConnection;
extern const CFP_PAGE_CONSTANTS g_pcLogDlg;
extern const CFP_PAGE_CONSTANTS g_pcLanguage;
extern const CFP_PAGE_CONSTANTS g_pcExclude;
extern const CFP_PAGE_CONSTANTS g_pcChest;
extern const CFP_PAGE_CONSTANTS g_pcNetAlert;
extern const CFP_PAGE_CONSTANTS g_pcSMTP;
extern const CFP_PAGE_CONSTANTS g_pcUpdate;
extern const CFP_PAGE_CONSTANTS g_pcTabProxy;
extern const CFP_PAGE_CONSTANTS g_pcSimpleReport;

// The row of a template, or null when no page class uses it.
const CFP_PAGE_CONSTANTS* FindPageConstants(UINT nTemplateID);
