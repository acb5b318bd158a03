/*
 * Moves values between a dialog's controls and its member variables. CDialog::UpdateData makes the
 * CDataExchange and passes it to DoDataExchange, where these functions are called. Each looks up
 * its control through PrepareCtrl, and for the value functions m_bSaveAndValidate picks the
 * direction: true reads the control, false fills it.
 */
#include <framework/Button.h>
#include <framework/Dialog.h>

// A missing control marks the exchange as failed here, so callers just return on null and need not
// call Fail again.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    CWnd* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    if (w == nullptr) {
        Fail();
        return nullptr;
    }
    return w->m_hWnd;
}

// Works the same in both directions. An object that already has a window is left alone, which lets
// UpdateData run many times over one binding.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd != nullptr)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h == nullptr)
        return;
    if (!rControl.SubclassWindow(h))
        pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
    if (pDX->PrepareCtrl(nIDC) == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->GetDlgItemText(nIDC, value);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value.c_str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->PrepareCtrl(nIDC) == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Text that is not a number fails the exchange and leaves the variable as it was.
        BOOL ok = FALSE;
        UINT v = pDX->m_pDlgWnd->GetDlgItemInt(nIDC, &ok, TRUE);
        if (ok)
            value = static_cast<int>(v);
        else
            pDX->Fail();
    } else {
        // The TRUE flag asks for signed treatment, so -5 survives the trip through UINT.
        pDX->m_pDlgWnd->SetDlgItemInt(nIDC, static_cast<UINT>(value), TRUE);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    if (pDX->PrepareCtrl(nIDC) == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        BOOL ok = FALSE;
        UINT v = pDX->m_pDlgWnd->GetDlgItemInt(nIDC, &ok, FALSE);
        if (ok)
            value = v;
        else
            pDX->Fail();
    } else {
        pDX->m_pDlgWnd->SetDlgItemInt(nIDC, value, FALSE);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->PrepareCtrl(nIDC) == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC));
    else
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, static_cast<UINT>(value));
}

// The value is a zero-based index into the group: with nIDC 1000 and button 1002 checked it
// becomes 2, and -1 means none is checked. Writing -1 clears the group. The walk ends at the first
// unused ID, so leave a gap after the last button.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->PrepareCtrl(nIDC) == nullptr)
        return;
    // The group runs over consecutive IDs from nIDC while buttons exist.
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (int i = 0; pDX->m_pDlgWnd->GetDlgItem(nIDC + i) != nullptr; ++i) {
            if (pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC + i) == BST_CHECKED) {
                value = i;
                break;
            }
        }
    } else {
        for (int i = 0; pDX->m_pDlgWnd->GetDlgItem(nIDC + i) != nullptr; ++i)
            pDX->m_pDlgWnd->CheckDlgButton(nIDC + i, i == value ? BST_CHECKED : BST_UNCHECKED);
    }
}
