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
