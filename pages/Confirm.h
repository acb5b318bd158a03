// CConfirm: switches the product's confirmation questions on and off. The 19
// questions of the UI library's table are check-box items of two lists, split
// by each record's list selector; item i carries bit i of the confirmations
// word.
#pragma once

#include <CfgList.h>
#include <CfgPage.h>

class CConfirm : public CCfgPage {
public:
    CConfirm(CCfgData* pCfgData, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    DWORD Update() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFirstShow() override;

    // IDC_CONFIRM_LIST1: the questions of records with a non-zero selector.
    CCfgList m_listFirst;
    // IDC_CONFIRM_LIST2: the others.
    CCfgList m_listSecond;

private:
    void FillLists();
    DWORD CollectConfirm() const;

    // The lists have their rows (they are filled when the page is first
    // shown).
    bool m_bFilled = false;
};
