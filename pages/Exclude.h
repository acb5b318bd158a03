// CExclude: the list of areas that scans leave out, files, folders and
// wildcard patterns, kept as one text of entries separated by ";". The page
// shows one editable list item per entry; the user adds an entry and types it
// in place (with file-name completion), removes the selected entries, or
// picks folders and files in the task library's scan-area browser, which adds
// a picked folder as "<folder>/*". On OK the items are joined into the text
// again.
//
// An entry of any length is kept whole, also one longer than a path.
#pragma once

#include <CfgList.h>
#include <CfgPage.h>

struct TSK_AREA;

class CExclude : public CCfgPage {
public:
    CExclude(CCfgData* pCfgData, CWnd* pParentWnd);
    ~CExclude() override;

    BOOL OnInitDialog() override;
    // Joins the items, then stores at most CFP_LIST_SIZE - 1 bytes of the text
    // under the access lock; CFP_E_FAILED, with the record unchanged, when the
    // lock cannot be had.
    DWORD Update() override;

    // Adds an item with that text, text only, at the end of the list.
    void AddArea(LPCSTR pszText);
    // Enables Remove exactly while an item is selected.
    void UpdateRemoveButton();

    // IDC_EXCLUDE_LIST: one item per entry.
    CCfgList m_listAreas;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnAddArea();
    afx_msg void OnRemoveAreas();
    afx_msg void OnBrowseAreas();
    afx_msg void OnAreaKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAreaBeginEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAreaEndEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAreaChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    // Adds each browsed area; 0, or the code that stopped the walk.
    DWORD AddBrowsedAreas(const TSK_AREA* pAreas);
};
