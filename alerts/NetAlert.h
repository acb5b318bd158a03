// CNetAlert: the page of network-alert recipients.
//
// The recipient list (the record's szNetAlert, NetAlertList.h) is shown as a
// tree of two levels: one bold heading per alert type in type order, the
// recipients of that type below it in the order they were stored or added.
// Item data tells the two kinds apart: a heading carries its type index 0 to
// 5, a recipient -1. Buttons add a recipient (through the popup menu of the
// six types), edit or remove the selected one, set the MAPI login, and send a
// test alert to the selected recipient or to all of them. The page works on
// its tree and its two MAPI texts only; Update, which the dialog runs on OK,
// is the one place that writes the list back, grouped by type with the login
// entry last.
//
// The tests go through the task library (tskAddNetAlert) and the base
// library (basNetAlert) and run on the dialog's thread with the wait cursor
// shown; their result is shown as message 21040 or as error 21041 with the
// code. The MAPI password is held in plain form and coded only while the
// entries are built.
#pragma once

#include <CfgPage.h>
#include <NetAlertList.h>
#include <framework/TreeCtrl.h>

#include <string>
#include <vector>

class CNetAlert : public CCfgPage {
public:
    CNetAlert(CCfgData* pCfgData, CWnd* pParentWnd);
    ~CNetAlert() override;

    BOOL OnInitDialog() override;
    // 0; 42000 when the access lock is not obtained (the record keeps the
    // list as loaded); 8 when memory runs out while the entries are built
    // (nothing is written, the lock is not taken).
    DWORD Update() override;

    // The heading item of each alert type.
    HTREEITEM m_hTypeItem[NETALERT_TYPES] = {};
    // The MAPI login, plain.
    std::string m_strMAPIProfile;
    std::string m_strMAPIPassword;
    CTreeCtrl m_treeRecipients;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // Adding, editing and removing (NetAlertEdit.cpp).
    void AddRecipient(int nType);
    afx_msg void OnAddMenu();
    afx_msg void OnEditRecipient();
    afx_msg void OnRemoveRecipient();
    afx_msg void OnMAPISettings();
    // The test alerts (NetAlertSend.cpp).
    afx_msg void OnTestRecipient();
    afx_msg void OnTestAll();

    // The recipients of the tree, heading by heading in type order, each
    // heading's children in their order.
    std::vector<SNetAlertRecipient> TreeRecipients() const;
    // The entries of the tree and the MAPI login, as Update writes them.
    std::vector<std::string> BuildEntries() const;
    // The selected item when it is a recipient (item data -1 under a
    // heading); null otherwise. nType gets its heading's type.
    HTREEITEM SelectedRecipient(int& nType) const;
    // Appends a recipient under its type's heading and expands the heading;
    // null when the tree could not make the item.
    HTREEITEM InsertRecipient(int nType, const std::string& text);

    DECLARE_MESSAGE_MAP()
};
