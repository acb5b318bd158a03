// CCfgPage: the common base of every page of the configuration dialog.
//
// It stands between the UI library's settings page CCfgTab and the page
// classes: it keeps the settings object of the running configuration call and
// the template ID the page was built from. A page class constructs it with its
// own constants from PageConstants.h, fills its controls from the settings
// record in OnInitDialog and writes them back in Update, which only the OK
// path of the dialog calls.
#pragma once

#include "PageConstants.h"

#include <ui/CfgTab.h>

class CCfgData;

class CCfgPage : public CCfgTab {
public:
    // pHelpIDs: null or a zero-terminated array of (control ID, help ID)
    // pairs, passed to CCfgTab unchanged.
    CCfgPage(CCfgData* pCfgData, UINT nTemplateID, CWnd* pParentWnd, const DWORD* pHelpIDs);
    // The same with a row of PageConstants.h, which also sets m_nImage and
    // m_nHelpID (unless the row leaves them to CCfgTab). The usual form:
    //   CGeneral::CGeneral(CCfgData* p, CWnd* pParent) : CCfgPage(p, g_pcGeneral, pParent) {}
    CCfgPage(CCfgData* pCfgData, const CFP_PAGE_CONSTANTS& constants, CWnd* pParentWnd);
    ~CCfgPage() override;

    void DoDataExchange(CDataExchange* pDX) override;
    // Called once right after a skinned dialog skinned this page; does nothing.
    void OnSkinApplied() override;

    // Called by the dialog every time before it shows the page; the first
    // call runs OnFirstShow.
    void BeforeShow();

    // The settings object of the call; not owned, outlives the page.
    CCfgData* m_pCfgData;
    // The template the page was constructed with.
    UINT m_nTemplateID;

protected:
    // What only a page being looked at needs (filling a list from files, for
    // one), done when the page is first shown instead of when the dialog
    // opens. A page that fills controls here must leave its Update as it
    // would be for controls nobody changed. Does nothing.
    virtual void OnFirstShow();

    DECLARE_MESSAGE_MAP()

private:
    bool m_bShown = false;
};
