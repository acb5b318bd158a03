/*
 * Carries the data that the pages share and puts off a page's expensive work until the dialog
 * first shows it.
 */
#include "CfgPage.h"

CCfgPage::CCfgPage(CCfgData* pCfgData, UINT nTemplateID, CWnd* pParentWnd, const DWORD* pHelpIDs)
    : CCfgTab(nTemplateID, pParentWnd, pHelpIDs), m_pCfgData(pCfgData), m_nTemplateID(nTemplateID) {
}

CCfgPage::CCfgPage(CCfgData* pCfgData, const CFP_PAGE_CONSTANTS& constants, CWnd* pParentWnd)
    : CCfgPage(pCfgData, constants.nTemplateID, pParentWnd, constants.pHelpIDs) {
    if (constants.bSetsImageAndHelp) {
        m_nImage = constants.nImage;
        m_nHelpID = constants.nHelpID;
    }
}

CCfgPage::~CCfgPage() = default;

void CCfgPage::DoDataExchange(CDataExchange* pDX) {
    CCfgTab::DoDataExchange(pDX);
}

void CCfgPage::OnSkinApplied() {}

void CCfgPage::BeforeShow() {
    if (m_bShown)
        return;
    // Set before the call, so that a BeforeShow reached from inside OnFirstShow returns at once
    // instead of starting the work again.
    m_bShown = true;
    OnFirstShow();
}

void CCfgPage::OnFirstShow() {}

BEGIN_MESSAGE_MAP(CCfgPage, CCfgTab)
END_MESSAGE_MAP()
