// The configuration dialog in the test's process, with a way to show a page
// by its template and to reach the page object shown.
#pragma once

#include "DialogFixture.h"

#include <CfgPage.h>

class PagesFixture : public DialogFixture {
protected:
    // Selects the tree item whose page has that template (from the driver).
    void ShowPage(CAutomation& am, UINT nTemplateID) {
        bool bFound = false;
        OnUiThread(am, [&] {
            CTreeCtrl& tree = m_pDlg->m_tree;
            for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h)) {
                auto* pPage = reinterpret_cast<CCfgPage*>(tree.GetItemData(h));
                if (pPage != nullptr && pPage->m_nTemplateID == nTemplateID) {
                    tree.SelectItem(h);
                    bFound = true;
                    return;
                }
            }
        });
        ASSERT_TRUE(bFound) << "no page " << nTemplateID << " in the tree";
        ASSERT_TRUE(am.WaitUntil(
            [&] { return m_pDlg->m_pCurPage && m_pDlg->m_pCurPage->m_nTemplateID == nTemplateID; },
            "page shown"));
    }
};
