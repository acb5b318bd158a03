// CWnd: children and dialog items, window texts, numbers and check states of
// controls.
#include "WndCore.h"
#include "WndTable.h"

#include <win32/Mbcs.h>
#include <win32/NumberText.h>

#include <cstring>

namespace {

// outside the range of the type fails.
UINT ParseInt(const std::string& text, BOOL* ok, BOOL bSigned) {
    const numtext::SNumberText n = numtext::ReadNumber(text);
    const bool bRefusedSign = n.bNegative && !bSigned;
    // The magnitude carries no sign, so the negative limit is one higher: with bSigned,
    // -2147483648 passes while 2147483648 fails.
    const bool bOutOfRange =
        n.bOverflow || (bSigned && n.magnitude > (n.bNegative ? 0x80000000u : 0x7FFFFFFFu));
    const bool bGood = !bRefusedSign && n.bDigits && !bOutOfRange;
    if (ok)
        *ok = bGood ? TRUE : FALSE;
    // Failure also gives 0, so only ok tells it from a real zero.
    return bGood ? n.Wrapped() : 0;
}

} // namespace

CWnd* CWnd::GetDlgItem(int nID) const {
    // The last argument is false, so controls inside hidden child dialogs are found too.
    CWndRecord* c = CWndCore::FindChild(CWndTable::Lookup(m_hWnd), nID, false);
    return c ? c->Target() : nullptr;
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    CWnd* w = GetDlgItem(nID);
    *phWnd = w ? w->m_hWnd : nullptr;
}

int CWnd::GetDlgCtrlID() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    return r ? r->id : 0;
}

int CWnd::SetDlgCtrlID(int nID) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return 0;
    int old = r->id;
    r->id = nID;
    return old;
}

CWnd* CWnd::GetParent() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return nullptr;
    // A window without a parent reports its owner instead, so GetOwner and GetParent give the same
    // answer.
    return FromHandle(r->hParent ? r->hParent : r->hOwner);
}

CWnd* CWnd::GetOwner() const {
    return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    // Climbs parents only, never owners, so an owned top-level window is its own result. A parent
    // handle without a record ends the climb with null.
    while (r != nullptr && r->hParent != nullptr)
        r = CWndTable::Lookup(r->hParent);
    return r ? r->Target() : nullptr;
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    // Sent as a message, so the object's own WM_SETTEXT handling takes part. A null text clears
    // the window text.
    if (CWndTable::Lookup(m_hWnd) != nullptr)
        CWndCore::Send(m_hWnd, WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
    else
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    if (lpszStringBuf == nullptr || nMaxCount <= 0)
        return 0;
    // Terminated before the lookup, so a window without a record leaves an empty string.
    lpszStringBuf[0] = '\0';
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return 0;
    std::string text = CWndCore::GetText(r);
    // nMaxCount includes the terminator, so a value of 1 yields an empty string. The result counts
    // what was copied, not the full text.
    lstrcpynA(lpszStringBuf, text.c_str(), nMaxCount);
    return static_cast<int>(std::strlen(lpszStringBuf));
}

void CWnd::GetWindowText(std::string& rString) const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    rString = r ? CWndCore::GetText(r) : std::string();
}

int CWnd::GetWindowTextLength() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    return r ? static_cast<int>(CWndCore::GetText(r).size()) : 0;
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
    if (CWnd* w = GetDlgItem(nID))
        w->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    // A missing control leaves an empty string instead of the buffer's old content.
    if (lpStr != nullptr && nMaxCount > 0)
        lpStr[0] = '\0';
    CWnd* w = GetDlgItem(nID);
    return w ? w->GetWindowText(lpStr, nMaxCount) : 0;
}

int CWnd::GetDlgItemText(int nID, std::string& rString) const {
    rString.clear();
    if (CWnd* w = GetDlgItem(nID))
        w->GetWindowText(rString);
    return static_cast<int>(rString.size());
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    // The same bits read two ways: 0xFFFFFFFF becomes "-1" with bSigned and "4294967295" without.
    std::string text = bSigned ? std::to_string(static_cast<int>(nValue)) : std::to_string(nValue);
    SetDlgItemText(nID, text.c_str());
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CWnd* w = GetDlgItem(nID);
    // A missing control is reported like unreadable text: 0, with FALSE in lpTrans.
    if (w == nullptr) {
        if (lpTrans)
            *lpTrans = FALSE;
        return 0;
    }
    std::string text;
    w->GetWindowText(text);
    return ParseInt(text, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    if (CWnd* w = GetDlgItem(nIDButton))
        w->SendMessage(BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    CWnd* w = GetDlgItem(nIDButton);
    return w ? static_cast<UINT>(w->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included, and IDs without a control are skipped. A nIDCheckButton
// outside the range clears every button in it.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (CWnd* w = GetDlgItem(id))
            w->SendMessage(BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        // The lowest checked ID wins, and an indeterminate button does not count. A result of 0
        // means none is checked.
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    }
    return 0;
}
