// CLanguage: the language of the product's interface. The list shows every
// language whose language module is installed, in the order of the language
// table, marks the language stored in wEngine, and lets the user move the
// mark (a click, a double click or the space bar on the selected or focused
// item); OK stores the marked language when the mark moved. The link below
// starts the setup interface's package change on a worker thread; the whole
// configuration dialog is disabled until the worker reports back, and then
// the list is built again from what is installed.
//
// Where it differs on purpose: a page destroyed while its worker still runs
// stops the worker (basStopThread) instead of only closing its handle, so no
// worker outlives the page's code; and the handle of a finished worker is
// closed when its report arrives.
#pragma once

#include <CfgList.h>
#include <CfgPage.h>
#include <toolkit/HyperLink.h>
#include <toolkit/XTFlatHeaderCtrl.h>

class CLanguage : public CCfgPage {
public:
    // Delivered by the link when it is clicked.
    static const UINT kMsgChangePackages = 1222;
    // Posted by the worker (or by the page when it cannot start one) with the
    // result code in wParam.
    static const UINT kMsgPackagesChanged = 1223;

    CLanguage(CCfgData* pCfgData, CWnd* pParentWnd);
    ~CLanguage() override;

    BOOL OnInitDialog() override;
    DWORD Update() override;
    void OnSkinApplied() override;

    HANDLE m_hWorker;
    int m_nMarkedItem;
    int m_nStoredItem;
    CCfgList m_listLanguages;
    CorvHyperLink m_linkPackages;
    CXTFlatHeaderCtrl m_headerLanguages;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFirstShow() override;

    void FillLanguages();
    void AddLanguage(WORD wLanguage);
    void MarkSelectedItem();

    afx_msg void OnDestroy();
    afx_msg void OnLanguageDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLanguageClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLanguageKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnChangePackages(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPackagesChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static DWORD ChangePackagesWorker(LPVOID pParam);
};
