/*
 * Takes the active skin's drawing for a list control and hands it back when the window is
 * destroyed, with m_bSkinColors recording whether there is anything to hand back.
 */
#include "CfgList.h"

#include <ui/kivUInt.h>

IMPLEMENT_DYNAMIC(CCfgList, CSkinListCtrl)

CCfgList::CCfgList() : m_clrSkin1(0), m_clrSkin2(0), m_bSkinColors(false) {}

CCfgList::~CCfgList() = default;

int CCfgList::ApplySkinColors() {
    if (!usiGetSkin())
        return 1;
    COLORREF clr3 = 0;
    COLORREF clr4 = 0;
    COLORREF clr5 = 0;
    COLORREF clr6 = 0;
    // The call fills six colours; clr5 and clr6 are not used afterwards.
    usiLoadCurrentSkinColors(&m_clrSkin1, &m_clrSkin2, &clr3, &clr4, &clr5, &clr6);
    if (InitListCtrl()) {
        SetColors(m_clrSkin1, m_clrSkin2, clr3, clr4);
        m_bSkinColors = true;
    }
    return 1;
}

void CCfgList::OnDestroy() {
    if (m_bSkinColors) {
        FreeListCtrl();
        m_bSkinColors = false;
    }
    CSkinListCtrl::OnDestroy();
}

BEGIN_MESSAGE_MAP(CCfgList, CSkinListCtrl)
ON_WM_DESTROY()
END_MESSAGE_MAP()
