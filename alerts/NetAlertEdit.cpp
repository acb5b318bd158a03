// Adding, editing and removing recipients, and the MAPI login: the commands
// change only the page's tree and its two MAPI texts, never the record.
#include "NetAlert.h"

#include <cfgp/CfgResource.h>
#include <framework/Exceptions.h>
#include <toolkit/XTMenu.h>
#include <ui/EnterNetAlert.h>
#include <ui/MAPISettings.h>

#include <new>

namespace {

// Runs a command and lets nothing of a failed allocation escape into the
// window system: the command then simply does not happen.
template <typename F> void WithoutMemoryFailure(F&& f) {
    try {
        f();
    } catch (const std::bad_alloc&) {
    } catch (const CMemoryException&) {
    }
}

} // namespace

void CNetAlert::AddRecipient(int nType) {
    WithoutMemoryFailure([&] {
        std::string text;
        CEnterNetAlert dlg(&text, GetAlertTypeKeyword(nType), this);
        if (dlg.DoModal() != IDOK)
            return;
        InsertRecipient(nType, text);
    });
}

void CNetAlert::OnAddMenu() {
    // Where the click that pressed the button happened.
    const DWORD dwPos = GetMessagePos();
    CXTMenu menu;
    if (!menu.LoadMenu(IDM_NETALERT))
        return;
    if (CXTMenu* pTypes = menu.GetSubMenu(1))
        pTypes->TrackPopupMenu(0, static_cast<short>(LOWORD(dwPos)),
                               static_cast<short>(HIWORD(dwPos)), this, nullptr, TRUE);
    menu.DestroyMenu();
}

void CNetAlert::OnEditRecipient() {
    int nType = 0;
    HTREEITEM hItem = SelectedRecipient(nType);
    if (hItem == nullptr)
        return;
    WithoutMemoryFailure([&] {
        std::string text = m_treeRecipients.GetItemText(hItem);
        CEnterNetAlert dlg(&text, GetAlertTypeKeyword(nType), this);
        if (dlg.DoModal() == IDOK)
            m_treeRecipients.SetItemText(hItem, text.c_str());
    });
}

void CNetAlert::OnRemoveRecipient() {
    int nType = 0;
    if (HTREEITEM hItem = SelectedRecipient(nType))
        m_treeRecipients.DeleteItem(hItem);
}

void CNetAlert::OnMAPISettings() {
    WithoutMemoryFailure([&] {
        CMAPISettings dlg(&m_strMAPIProfile, &m_strMAPIPassword, this);
        dlg.DoModal();
    });
}
