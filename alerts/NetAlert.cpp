/*
 * Turns the record's alert text into a tree for editing and back into text again. OnInitDialog
 * makes the headings first, because InsertRecipient hangs each parsed recipient under a handle
 * kept in m_hTypeItem. From then on the tree and the two MAPI strings are the working copy, and
 * the handlers reached through the message map change them. Update collects that copy with
 * TreeRecipients and BuildEntries and writes it to the record under the access lock.
 */
#include "NetAlert.h"

#include <CfgData.h>
#include <CfgLock.h>
#include <cfgp/CfgResource.h>
#include <framework/Exceptions.h>
#include <framework/Resources.h>
#include <ui/kivUInt.h>

#include <cstring>
#include <new>

namespace {

// The heading string of each alert type, in type order.
const UINT kHeadingStrings[NETALERT_TYPES] = {
    IDS_NETALERT_HEADING_WINPOPUP, IDS_NETALERT_HEADING_MAPI, IDS_NETALERT_HEADING_SMTP,
    IDS_NETALERT_HEADING_PRNT,     IDS_NETALERT_HEADING_ICQ,  IDS_NETALERT_HEADING_MESSENGER};

// Image 93 of the UI library's image list 0: alert recipients and headings.
const int kRecipientImage = 93;
// Item data of a recipient item (all 32 bits set); headings carry their type.
const DWORD_PTR kRecipientData = static_cast<DWORD>(-1);

} // namespace

CNetAlert::CNetAlert(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcNetAlert, pParentWnd) {}

CNetAlert::~CNetAlert() {
    // explicit_bzero is used because a plain memset just before the string is freed may be
    // optimised away.
    explicit_bzero(m_strMAPIPassword.data(), m_strMAPIPassword.size());
}

void CNetAlert::DoDataExchange(CDataExchange* pDX) {
    CCfgPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NETALERT_TREE, m_treeRecipients);
}

BOOL CNetAlert::OnInitDialog() {
    CCfgTab::OnInitDialog();
    m_treeRecipients.SetImageList(usiGetImageList(0), TVSIL_NORMAL);
    for (int nType = 0; nType < NETALERT_TYPES; ++nType) {
        const std::string heading = AfxLoadStringOrEmpty(kHeadingStrings[nType]);
        // TVIF_PARAM makes the type index the heading's item data, which SelectedRecipient later
        // reads from a recipient's parent.
        HTREEITEM hItem = m_treeRecipients.InsertItem(
            TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, heading.c_str(),
            kRecipientImage, kRecipientImage, 0, 0, static_cast<LPARAM>(nType), TVI_ROOT, TVI_LAST);
        m_treeRecipients.SetItemState(hItem, TVIS_BOLD, TVIS_BOLD);
        m_hTypeItem[nType] = hItem;
    }
    SNetAlertList list;
    try {
        list = ParseNetAlertList(m_pCfgData->m_pSettings->szNetAlert);
    } catch (const std::bad_alloc&) {
        // Passes the failure on as the framework's CMemoryException instead of the standard
        // exception.
        AfxThrowMemoryException();
    }
    for (const SNetAlertRecipient& r : list.recipients)
        InsertRecipient(r.nType, r.strText);
    m_strMAPIProfile = list.strMAPIProfile;
    m_strMAPIPassword = list.strMAPIPassword;
    // The string's destructor frees its buffer without clearing it, so this second plain copy is
    // wiped by hand.
    explicit_bzero(list.strMAPIPassword.data(), list.strMAPIPassword.size());
    // FALSE tells the dialog manager not to set the default focus.
    return FALSE;
}

DWORD CNetAlert::Update() {
    // The dialog runs Update from its OK button: nothing may escape into the
    // window system. Out of memory, in the entries or in the lock's wait,
    // leaves the record as it was.
    try {
        // Built before the lock is taken, so running out of memory here touches neither the lock
        // nor the record.
        std::vector<std::string> entries = BuildEntries();
        CCfgLock lock(*m_pCfgData);
        if (!lock.Acquired())
            return CFP_E_FAILED;
        CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
        // "SMTP:a" and "ICQ:7" become "SMTP:a;ICQ:7", 12 bytes and a terminator.
        JoinNetAlertEntries(entries, s.szNetAlert, sizeof s.szNetAlert);
        lock.Release();
        for (std::string& entry : entries)
            explicit_bzero(entry.data(), entry.size());
        return 0;
    } catch (const std::bad_alloc&) {
        return CFP_E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        return CFP_E_OUTOFMEMORY;
    }
}

// The type comes from the heading being walked, not from the item. An SMTP recipient (2) added
// after an ICQ one (4) therefore still comes first.
std::vector<SNetAlertRecipient> CNetAlert::TreeRecipients() const {
    std::vector<SNetAlertRecipient> recipients;
    for (int nType = 0; nType < NETALERT_TYPES; ++nType)
        for (HTREEITEM h = m_treeRecipients.GetChildItem(m_hTypeItem[nType]); h != nullptr;
             h = m_treeRecipients.GetNextSiblingItem(h))
            recipients.push_back({nType, m_treeRecipients.GetItemText(h)});
    return recipients;
}

// Shared by Update and OnTestAll, so a test of all recipients uses the same entries that OK would
// save. With an empty profile there is no login entry, even if a password is set.
std::vector<std::string> CNetAlert::BuildEntries() const {
    return BuildNetAlertEntries(TreeRecipients(), m_strMAPIProfile, m_strMAPIPassword);
}

// nType is written only on success, so callers must check the result before using it.
HTREEITEM CNetAlert::SelectedRecipient(int& nType) const {
    HTREEITEM hItem = m_treeRecipients.GetSelectedItem();
    if (hItem == nullptr || m_treeRecipients.GetItemData(hItem) != kRecipientData)
        return nullptr;
    HTREEITEM hParent = m_treeRecipients.GetParentItem(hItem);
    if (hParent == nullptr)
        return nullptr;
    // The unsigned comparison also refuses a parent that carries the recipient mark, since
    // 0xFFFFFFFF is far above 5.
    const DWORD_PTR type = m_treeRecipients.GetItemData(hParent);
    if (type >= static_cast<DWORD_PTR>(NETALERT_TYPES))
        return nullptr;
    nType = static_cast<int>(type);
    return hItem;
}

HTREEITEM CNetAlert::InsertRecipient(int nType, const std::string& text) {
    // The index goes straight into m_hTypeItem, so it has to be checked first.
    if (nType < 0 || nType >= NETALERT_TYPES)
        return nullptr;
    HTREEITEM hItem = m_treeRecipients.InsertItem(text.c_str(), kRecipientImage, kRecipientImage,
                                                  m_hTypeItem[nType], TVI_LAST);
    if (hItem != nullptr) {
        // Without this mark SelectedRecipient would not accept the item, and it could not be
        // edited, removed or tested.
        m_treeRecipients.SetItemData(hItem, kRecipientData);
        // Done after the insertion because a heading without children has nothing to expand.
        m_treeRecipients.Expand(m_hTypeItem[nType], TVE_EXPAND);
    }
    return hItem;
}

// The add commands, one per alert type, each calling AddRecipient with its
// type.
#define ON_ADD_RECIPIENT(id, type)                                                                 \
    {WM_COMMAND, 0u, static_cast<UINT>(id), static_cast<UINT>(id),                                 \
     AFX_MSG_THUNK(pThis->AddRecipient(type))},

// The IDM_ commands come from the popup menu in OnAddMenu, which names this page as its owner; the
// IDC_ ones come from the page's own controls.
BEGIN_MESSAGE_MAP(CNetAlert, CCfgPage)
ON_WM_DESTROY()
ON_ADD_RECIPIENT(IDM_NETALERT_ADD_MAPI, NETALERT_TYPE_MAPI)
ON_ADD_RECIPIENT(IDM_NETALERT_ADD_SMTP, NETALERT_TYPE_SMTP)
ON_ADD_RECIPIENT(IDM_NETALERT_ADD_WINPOPUP, NETALERT_TYPE_WINPOPUP)
ON_COMMAND(IDC_NETALERT_ADD, &CNetAlert::OnAddMenu)
ON_COMMAND(IDC_NETALERT_EDIT, &CNetAlert::OnEditRecipient)
ON_COMMAND(IDC_NETALERT_REMOVE, &CNetAlert::OnRemoveRecipient)
ON_COMMAND(IDC_NETALERT_MAPI, &CNetAlert::OnMAPISettings)
ON_ADD_RECIPIENT(IDM_NETALERT_ADD_PRNT, NETALERT_TYPE_PRNT)
ON_ADD_RECIPIENT(IDM_NETALERT_ADD_ICQ, NETALERT_TYPE_ICQ)
ON_ADD_RECIPIENT(IDM_NETALERT_ADD_MESSENGER, NETALERT_TYPE_MESSENGER)
ON_COMMAND(IDC_NETALERT_TEST, &CNetAlert::OnTestRecipient)
ON_COMMAND(IDC_NETALERT_TESTALL, &CNetAlert::OnTestAll)
END_MESSAGE_MAP()
