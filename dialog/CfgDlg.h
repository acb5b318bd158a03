// CCfgDlg: the configuration dialog. A tree of pages on the left, the page of
// the selected item on the right under a caption bar that repeats the item's
// label and icon. It builds every page while it initialises, switches pages on
// selection, opens the help topic of the page shown, keeps its layout when
// resized, restores and stores its window rectangle (the per-user value
// CfgKeys::UserWindowRect, "CfgPRect"), and on OK
// lets every page write its controls into the settings record.
#pragma once

#include <framework/ImageList.h>
#include <framework/TreeCtrl.h>
#include <ui/Static3d.h>
#include <ui/TarvoDlg.h>

#include <vector>

class CCfgData;
class CCfgPage;

class CCfgDlg : public CTarvoDlg {
public:
    CCfgDlg(UINT nInitialPage, CCfgData* pCfgData, CWnd* pParentWnd);
    ~CCfgDlg() override;

    // Builds the page of a template with its tree item; null with the last
    // error 42000 (unknown template, window not made) or 8 (no memory).
    CCfgPage* CreatePage(UINT nTemplateID, UINT nLabelID, UINT nLevel);

    CCfgData* m_pCfgData;
    UINT m_nInitialPage;
    CImageList m_imageList;
    CTreeCtrl m_tree;
    CStatic3d m_caption;
    RECT m_rcPage;
    HTREEITEM m_hLastLevel0;
    HTREEITEM m_hLastLevel1;
    int m_cxLast;
    int m_cyLast;
    HICON m_hIcon;
    CCfgPage* m_pCurPage;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnHelp();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void CreatePages();
    void RestoreWindowRect();
    void StoreWindowRect();
    void CalcPageRect();
    void LayoutControls(int cx, int cy);
    HTREEITEM FindPageItem(HTREEITEM hItem) const;
    void UpdatePages(HTREEITEM hItem);
    void ShowSelectedPage();
    static void DestroyPage(CCfgPage* pPage);

    // Pages whose tree item could not be inserted (a level without parent):
    // nothing in the tree owns them, so the dialog frees them itself.
    std::vector<CCfgPage*> m_pagesWithoutItem;
};
