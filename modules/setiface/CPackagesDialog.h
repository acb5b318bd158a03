// The language-package dialog (template IDD_SETIFACE_PACKAGES): the languages
// installed on the left, the packages that can be installed on the right,
// Remove and Install under them, a line that says what the last change did,
// and Close. Removing English or the language the interface is shown in is
// refused with a message that says why; removing a language that has no
// package to install it again from asks first. Failures are shown with their
// code. The work is CLanguagePackages'; this class only shows it.
#pragma once

#include "CLanguagePackages.h"

#include <framework/ListCtrl.h>
#include <ui/TarvoDlg.h>

class CPackagesDialog : public CTarvoDlg {
public:
    // wShown: the language the interface is shown in.
    CPackagesDialog(CWnd* pParentWnd, WORD wShown);

    // Packages installed or removed while the dialog was open.
    DWORD Changes() const { return m_dwChanges; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnInstall();
    afx_msg void OnRemove();
    afx_msg void OnSelectionChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSizeColumns(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Fill(WORD wSelectInstalled, WORD wSelectAvailable);
    void FillList(CListCtrl& list, const std::vector<SLanguage>& languages, WORD wSelect);
    void EnableButtons();
    WORD SelectedLanguage(const CListCtrl& list) const;
    std::string NameOf(WORD wId) const;
    void ShowStatus(const std::string& text);

    CListCtrl m_listInstalled;
    CListCtrl m_listAvailable;
    WORD m_wShown;
    DWORD m_dwChanges = 0;
    std::vector<SLanguage> m_installed;
    std::vector<SLanguage> m_available;
};
