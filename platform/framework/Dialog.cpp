/*
 * Runs dialogs made from templates, both modal and modeless. Creation goes through
 * CreateFromTemplate to CDialogBuilder, which sends WM_INITDIALOG and so reaches OnInitDialog
 * before the window is shown. DoModal then disables the owner and waits in a nested Qt event loop
 * until EndDialog or the loss of the window stops it. m_bModal, m_bEnded, m_pLoop and
 * m_nModalResult carry the state between these calls, and the window is destroyed by DoModal, not
 * by EndDialog.
 */
#include "DialogBuilder.h"
#include "ModalStack.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/Dialog.h>
#include <framework/Edit.h>
#include <framework/QtBridge.h>

#include <win32/ResourceModule.h>

#include <QtCore/QEventLoop>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <strings.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOKCommand)
ON_COMMAND(IDCANCEL, &CDialog::OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, BOOL bModal) {
    // One object drives one window at a time; a second creation is refused until the first window
    // is gone.
    if (m_hWnd != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (QApplication::instance() == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Must come before AfxGetResourceHandle, so that the template is sought under the module state
    // stored in this dialog.
    CModuleContextGuard guard(m_pModuleState);
    HMODULE module = AfxGetResourceHandle();
    const res::DialogTemplate* t =
        module ? FindDialogTemplate(module, static_cast<int>(nIDTemplate)) : nullptr;
    if (t == nullptr) {
        // An error code that is already set is kept; the general one fills in when there is none
        // or when no module was found.
        if (module == nullptr || GetLastError() == 0)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    m_nIDTemplate = nIDTemplate;
    if (!CDialogBuilder::Build(this, *t, pParentWnd, bModal != FALSE))
        return FALSE;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    CWnd* owner = GetSafeOwner(m_pParentWnd);
    // Set before creation because OnInitDialog runs inside it and may already call EndDialog.
    // Resetting these fields later would lose that result.
    m_nModalResult = -1;
    m_bModal = TRUE;
    m_bEnded = FALSE;
    if (!CreateFromTemplate(m_nIDTemplate, owner, TRUE)) {
        m_bModal = FALSE;
        return -1;
    }
    // The handle is kept apart from m_hWnd so that the window can still be looked up, and found
    // missing, after handlers have run.
    HWND self = m_hWnd;
    bool disabledOwner = false;
    // An owner that was already disabled is not touched, so it is not wrongly enabled when this
    // dialog ends.
    if (owner != nullptr && owner->IsWindow() && owner->IsWindowEnabled() &&
        owner->m_hWnd != self) {
        owner->EnableWindow(FALSE);
        disabledOwner = true;
    }
    HWND hOwner = owner ? owner->m_hWnd : nullptr;
    if (CWndRecord* r = CWndTable::Lookup(self); r != nullptr && !m_bEnded) {
        // If something destroys the window while the loop runs, this hook stops the loop, which
        // would otherwise wait for an EndDialog that cannot come. The result is then -1, unless
        // EndDialog had already set one.
        r->onDestroy = [this] {
            if (m_pLoop != nullptr) {
                if (!m_bEnded)
                    m_nModalResult = -1;
                m_bEnded = TRUE;
                static_cast<QEventLoop*>(m_pLoop)->exit();
            }
        };
        CModalScope scope(CModalStack::Kind::Dialog, r->widget, self,
                          static_cast<int>(m_nIDTemplate));
        QWidget* w = r->widget;
        w->setWindowModality(Qt::ApplicationModal);
        // The desktop keeps the dialog above the window of its owner (a
        // front end's own window included) while that one is on the screen.
        if (QWidget* ow = AfxGetWidget(hOwner); ow != nullptr && ow->window()->isVisible()) {
            if (QWindow* ownerWindow = ow->window()->windowHandle()) {
                // Asking for winId makes Qt create the native window; before that windowHandle()
                // may be null and no transient parent could be set.
                w->winId();
                if (QWindow* mine = w->windowHandle())
                    mine->setTransientParent(ownerWindow);
            }
        }
        w->show();
        if (QVariant pending = w->property("cfgpPendingFrame"); pending.isValid()) {
            // The property is cleared before the move, so the waiting rectangle is applied once.
            // The local variant still holds its value.
            w->setProperty("cfgpPendingFrame", QVariant());
            const QRect rc = pending.toRect();
            MoveWindow(rc.left(), rc.top(), rc.width(), rc.height(), TRUE);
        }
        w->activateWindow();
        CWndCore::NotifySizeIfChanged(r);
        // Handlers run by the steps above may have ended or destroyed the dialog. Starting the
        // loop then would hang, since the exit call has already been made or skipped.
        if (!m_bEnded && CWndTable::Lookup(self) != nullptr) {
            QEventLoop loop;
            m_pLoop = &loop;
            loop.exec(QEventLoop::DialogExec);
            // The loop lives on the stack of this block, so the pointer must not outlast it;
            // EndDialog tests it before calling exit.
            m_pLoop = nullptr;
        }
    }
    // The owner comes back before the dialog goes, as on the target system.
    if (disabledOwner && ::IsWindow(hOwner))
        ::EnableWindow(hOwner, TRUE);
    // No record means the window went away during the loop and there is nothing left to destroy.
    if (CWndRecord* r = CWndTable::Lookup(self)) {
        r->onDestroy = nullptr;
        CWndCore::Destroy(self);
    }
    m_bModal = FALSE;
    if (CWnd* o = CWnd::FromHandle(hOwner))
        if (QWidget* ow = AfxGetWidget(o->m_hWnd); ow != nullptr && ow->isVisible())
            ow->activateWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    return CreateFromTemplate(nIDTemplate, pParentWnd, FALSE);
}

// A modal dialog is only hidden and flagged here, so a handler may call this and still use the
// window until it returns to the loop. Without a loop, as during OnInitDialog, m_bEnded alone
// makes DoModal skip the wait. A modeless dialog stays alive, hidden.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_bModal) {
        m_bEnded = TRUE;
        if (m_pLoop != nullptr)
            static_cast<QEventLoop*>(m_pLoop)->exit();
        if (CWndRecord* r = CWndTable::Lookup(m_hWnd))
            r->widget->hide();
        return;
    }
    ShowWindow(SW_HIDE);
}

// Fills the controls from the members. TRUE lets the builder focus the first usable tab stop; an
// override that sets the focus itself returns FALSE.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::OnOK() {
    // A failed exchange keeps the dialog open, so EndDialog is reached only with values that were
    // read successfully.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnOKCommand() {
    OnOK();
}

void CDialog::OnCancelCommand() {
    OnCancel();
}

void CDialog::OnClose() {
    Default();
}

// Turns dialog units into pixels with rounding, using the base units stored by the builder. With
// baseX 7, a left of 10 gives (70 + 2) / 4 = 18. The product is formed in long long so that large
// coordinates do not overflow.
void CDialog::MapDialogRect(LPRECT lpRect) const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr || lpRect == nullptr)
        return;
    auto mx = [&](LONG v) {
        return static_cast<LONG>((static_cast<long long>(v) * r->baseX + 2) / 4);
    };
    auto my = [&](LONG v) {
        return static_cast<LONG>((static_cast<long long>(v) * r->baseY + 4) / 8);
    };
    *lpRect = RECT{mx(lpRect->left), my(lpRect->top), mx(lpRect->right), my(lpRect->bottom)};
}

namespace {
// Looks through the direct children first, then goes down into visible nested dialogs, so a button
// of the outer dialog wins over one on a page. Returns 0 when there is none.
int FindDefaultButton(CWndRecord* r) {
    if (r == nullptr)
        return 0;
    for (HWND h : r->children) {
        CWndRecord* c = CWndTable::Lookup(h);
        if (c == nullptr)
            continue;
        if (strcasecmp(c->className.c_str(), "Button") == 0 &&
            (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return c->id;
    }
    for (HWND h : r->children) {
        CWndRecord* c = CWndTable::Lookup(h);
        if (c != nullptr && c->isDialog && c->widget->isVisible()) {
            if (int id = FindDefaultButton(c))
                return id;
        }
    }
    return 0;
}
} // namespace

// An ID set through SetDefID takes precedence over the search; setting 0 brings the search back.
// IDOK is the last resort.
DWORD CDialog::GetDefID() const {
    if (m_nDefID != 0)
        return m_nDefID;
    int id = FindDefaultButton(CWndTable::Lookup(m_hWnd));
    return id != 0 ? static_cast<DWORD>(id) : static_cast<DWORD>(IDOK);
}

void CDialog::SetDefID(UINT nID) {
    m_nDefID = nID;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl == nullptr)
        return;
    pWndCtrl->SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(pWndCtrl))
        edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl() const {
    if (QWidget* w = QApplication::focusWidget())
        w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void CDialog::PrevDlgCtrl() const {
    if (QWidget* w = QApplication::focusWidget())
        w->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CLOSE: {
        // Closing acts as a press of Cancel. A disabled Cancel button blocks it, while a dialog
        // without that button still gets the command.
        CWnd* cancel = GetDlgItem(IDCANCEL);
        if (cancel == nullptr || cancel->IsWindowEnabled())
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return 0;
    }
    case DM_GETDEFID:
        // The ID goes in the low word and the marker in the high word, so IDOK gives 0x534B0001.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(GetDefID()), DC_HASDEFID));
    case DM_SETDEFID:
        SetDefID(static_cast<UINT>(wParam));
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
