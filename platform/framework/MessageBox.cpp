/*
 * Shows a Win32-style message box as a Qt box and blocks until it is answered. The type word
 * selects the buttons, icon and default button, and each button carries its Win32 result as a
 * property, which becomes the return value. While the box runs, its owner is disabled and the box
 * is listed on the modal stack. The AfxMessageBox overloads end in the same function, passing no
 * owner and no caption.
 */
#include "ModalStack.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/MessageBox.h>
#include <framework/QtBridge.h>
#include <framework/Resources.h>
#include <framework/WinApp.h>
#include <framework/Wnd.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

struct CButtonSpec {
    int id;
    QMessageBox::StandardButton button;
};

// The order here is the display rank that MB_DEFMASK indexes later, so it must stay the Win32
// order. An unlisted type gets a lone OK.
std::vector<CButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, QMessageBox::Abort},
                {IDRETRY, QMessageBox::Retry},
                {IDIGNORE, QMessageBox::Ignore}};
    case MB_YESNOCANCEL:
        return {
            {IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO:
        return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
    default:
        return {{IDOK, QMessageBox::Ok}};
    }
}

} // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    // A widget can't exist without a QApplication, so the call fails with 0, which is no button's
    // id.
    if (QApplication::instance() == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    CWnd* owner = CWnd::GetSafeOwner(CWnd::FromHandle(hWnd));
    std::string caption;
    if (lpCaption != nullptr)
        caption = lpCaption;
    else if (CWinApp* app = AfxGetApp(); app != nullptr && !app->m_strAppName.empty())
        caption = app->m_strAppName;
    else
        caption = AfxFromQString(QApplication::applicationName());

    QMessageBox box;
    box.setWindowTitle(AfxToQString(caption));
    box.setText(AfxToQString(lpText ? lpText : ""));
    // Plain text keeps a message containing "<b>" from being rendered as markup.
    box.setTextFormat(Qt::PlainText);
    switch (uType & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    std::vector<CButtonSpec> specs = ButtonsOf(uType);
    // A lone OK also answers Escape, and a Cancel button takes that role below. Yes/No and
    // Abort/Retry/Ignore leave 0, so no escape button is set here.
    int escapeId = specs.size() == 1 ? specs[0].id : 0;
    for (const CButtonSpec& s : specs) {
        QPushButton* b = box.addButton(s.button);
        b->setProperty("cfgpResult", s.id);
        if (s.id == IDCANCEL)
            escapeId = IDCANCEL;
    }
    // The default is a zero-based index held from bit 8: MB_DEFBUTTON2 is 0x100 and gives 1, the
    // second button. An index past the last button is ignored.
    std::size_t def = ((uType & MB_DEFMASK) >> 8);
    if (def < specs.size())
        box.setDefaultButton(static_cast<QPushButton*>(box.button(specs[def].button)));
    if (escapeId != 0) {
        for (const CButtonSpec& s : specs) {
            if (s.id == escapeId)
                box.setEscapeButton(box.button(s.button));
        }
    }
    box.setWindowModality(Qt::ApplicationModal);

    // The handle is copied now because the owner may be destroyed while the box runs; afterwards
    // only the handle is tested, not the pointer.
    HWND hOwner = owner ? owner->m_hWnd : nullptr;
    bool disabled = false;
    // Only an owner that was enabled is disabled and later restored, so one already disabled by an
    // outer modal window stays so.
    if (owner != nullptr && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        disabled = true;
    }
    {
        CModalScope scope(CModalStack::Kind::MessageBox, &box);
        box.exec();
    }
    if (disabled && IsWindow(hOwner))
        EnableWindow(hOwner, TRUE);
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button the answer is the escape id, or IDCANCEL even for a box without
    // Cancel.
    if (clicked == nullptr)
        return escapeId != 0 ? escapeId : IDCANCEL;
    return clicked->property("cfgpResult").toInt();
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    return MessageBoxA(nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    std::string text;
    // A failed load leaves the text empty, and the box still opens.
    AfxLoadString(nIDPrompt, text);
    return AfxMessageBox(text.c_str(), nType, nIDHelp);
}
