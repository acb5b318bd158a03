// CCfgTab: the UI library's settings page.
//
// A page is a modeless child dialog made with Create(template, parent) from a
// DS_CONTROL / WS_CHILD template of the language module; the configuration
// dialog shows one page at a time. m_nImage (index in the image lists of
// usiGetImageList) and m_nHelpID (the page's help topic) are set by each page
// right after construction; both start at 0.
//
// InitControls, Validate and Update are the page's hooks (the defaults do
// nothing and report success); OnSkinApplied runs after a skinned dialog has
// applied the skin to the page. pHelpIDs: null or a zero-terminated array of
// (control ID, help ID) pairs; F1 (or the context help) on such a control
// opens usiHelp with its help ID, or with the page's topic when the help file
// has no topic for the control.
//
// Differences on purpose: the control help is F1 and Qt's "What's this?" on
// the control rather than the target system's help messages; a help ID that
// the help file lacks falls back to the page's topic instead of an empty
// window.
#pragma once

#include <framework/Dialog.h>

class CControlHelp;

class CCfgTab : public CDialog {
    DECLARE_DYNAMIC(CCfgTab)
public:
    CCfgTab(UINT nIDTemplate, CWnd* pParentWnd, const DWORD* pHelpIDs = nullptr);
    ~CCfgTab() override;

    virtual DWORD InitControls();
    virtual bool Validate();
    virtual DWORD Update();
    virtual void OnSkinApplied();

    // The control keeps its plain look under the skin.
    void UnSkin(int nID);
    // Sets a check box (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
    void CheckDlgItem(int nID, UINT nState);

    int m_nImage;
    UINT m_nHelpID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

    const DWORD* m_pHelpIDs;

private:
    CControlHelp* m_pControlHelp;
};
