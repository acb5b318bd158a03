/*
 * Connects window handles with Qt widgets and translates between the two worlds: control
 * notifications, strings, icons, fonts and key codes. Handle lookups go through the window table,
 * and a control's event reaches its parent as WM_COMMAND or WM_NOTIFY dispatched directly to the
 * parent's record. Icons live in a separate table guarded by a lock, where the handle is the
 * address of the record.
 */
#include "ControlRegistry.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/QtBridge.h>

#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>

#include <mutex>
#include <unordered_map>

namespace {

// An icon handle names one of these.
struct CIconRecord {
    QIcon icon;
};

std::mutex g_iconLock;
// Callers hold g_iconLock for as long as they use the map or an iterator into it.
std::unordered_map<const void*, std::unique_ptr<CIconRecord>>& Icons() {
    static std::unordered_map<const void*, std::unique_ptr<CIconRecord>> icons;
    return icons;
}

} // namespace

QWidget* AfxGetWidget(HWND hWnd) {
    CWndRecord* r = CWndTable::Lookup(hWnd);
    return r ? r->widget.data() : nullptr;
}

HWND AfxGetHwnd(const QWidget* w) {
    CWndRecord* r = CWndTable::FromWidget(w);
    return r ? r->hWnd : nullptr;
}

// Starts at the widget itself and climbs, so an inner Qt child resolves to the nearest ancestor
// that has a handle.
HWND AfxFindHwnd(const QWidget* w) {
    for (; w != nullptr; w = w->parentWidget()) {
        if (HWND h = AfxGetHwnd(w))
            return h;
    }
    return nullptr;
}

CControlImpl* AfxGetControlImpl(HWND hWnd) {
    CWndRecord* r = CWndTable::Lookup(hWnd);
    return r ? r->impl.get() : nullptr;
}

HWND AfxAttachWidget(QWidget* w, HWND hParent, int nID, const std::string& className,
                     DWORD dwStyle) {
    if (w == nullptr)
        return nullptr;
    // Attaching twice returns the first handle; the parent, id and style of the second call are
    // then ignored.
    if (HWND existing = AfxGetHwnd(w))
        return existing;
    CWndRecord* r = CWndCore::MakeRecord(w, hParent, className, dwStyle, nID,
                                         AfxControlObjectFactory(className));
    return r->hWnd;
}

LRESULT AfxCommandParent(HWND hCtl, UINT nCode) {
    CWndRecord* r = CWndTable::Lookup(hCtl);
    if (r == nullptr || r->hParent == nullptr)
        return 0;
    CUserInputScope scope;
    CWndRecord* parent = CWndTable::Lookup(r->hParent);
    if (parent == nullptr)
        return 0;
    // The id goes in the low word and the code in the high word: id 5 with code 2 gives
    // 0x00020005.
    return CWndCore::Dispatch(parent, WM_COMMAND,
                              MAKEWPARAM(static_cast<WORD>(r->id), static_cast<WORD>(nCode)),
                              reinterpret_cast<LPARAM>(hCtl));
}

LRESULT AfxNotifyParent(HWND hCtl, NMHDR* pnm, UINT code) {
    CWndRecord* r = CWndTable::Lookup(hCtl);
    if (r == nullptr || pnm == nullptr)
        return 0;
    // The header is filled before the parent is checked, so the caller's structure is complete
    // even when nobody receives it.
    pnm->hwndFrom = hCtl;
    pnm->idFrom = static_cast<UINT_PTR>(static_cast<UINT>(r->id));
    pnm->code = code;
    if (r->hParent == nullptr)
        return 0;
    CUserInputScope scope;
    CWndRecord* parent = CWndTable::Lookup(r->hParent);
    if (parent == nullptr)
        return 0;
    return CWndCore::Dispatch(parent, WM_NOTIFY, static_cast<WPARAM>(pnm->idFrom),
                              reinterpret_cast<LPARAM>(pnm));
}

QString AfxToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string AfxFromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

// Drops single ampersands and turns a double one into a literal: "Save && E&xit" becomes "Save &
// Exit". A lone ampersand at the end is dropped too.
QString AfxStripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QIcon AfxGetQIcon(HICON hIcon) {
    std::lock_guard<std::mutex> lock(g_iconLock);
    auto it = Icons().find(hIcon);
    return it == Icons().end() ? QIcon() : it->second->icon;
}

HICON AfxCreateIcon(const QIcon& icon) {
    auto record = std::make_unique<CIconRecord>();
    record->icon = icon;
    // The address must be taken before the record is moved into the map; the move keeps the object
    // where it is.
    HICON h = reinterpret_cast<HICON>(record.get());
    std::lock_guard<std::mutex> lock(g_iconLock);
    Icons().emplace(h, std::move(record));
    return h;
}

BOOL DestroyIcon(HICON hIcon) {
    // Declared before the lock, so it is destroyed after the lock is released and the icon's
    // destructor runs outside it.
    std::unique_ptr<CIconRecord> doomed;
    std::lock_guard<std::mutex> lock(g_iconLock);
    auto it = Icons().find(hIcon);
    if (it == Icons().end()) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    doomed = std::move(it->second);
    Icons().erase(it);
    return TRUE;
}

HICON CopyIcon(HICON hIcon) {
    QIcon icon = AfxGetQIcon(hIcon);
    // An unknown handle and a record holding a null icon both look null here, and both fail.
    if (icon.isNull()) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return nullptr;
    }
    return AfxCreateIcon(icon);
}

// Climbs from the given window to the nearest dialog and uses its font. The walk ends when a
// parent handle has no record, and the application font is the fallback.
QFont AfxGetDialogFont(HWND hDlg) {
    CWndRecord* r = CWndTable::Lookup(hDlg);
    while (r != nullptr && !r->isDialog)
        r = CWndTable::Lookup(r->hParent);
    if (r != nullptr)
        return r->font;
    return QApplication::font();
}

namespace {
struct CKeyPair {
    UINT vk;
    int qt;
};
const CKeyPair kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},         {VK_RETURN, Qt::Key_Return},
    {VK_SHIFT, Qt::Key_Shift},    {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt},
    {VK_ESCAPE, Qt::Key_Escape},  {VK_SPACE, Qt::Key_Space},     {VK_PRIOR, Qt::Key_PageUp},
    {VK_NEXT, Qt::Key_PageDown},  {VK_END, Qt::Key_End},         {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},      {VK_UP, Qt::Key_Up},           {VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, Qt::Key_Down},      {VK_INSERT, Qt::Key_Insert},   {VK_DELETE, Qt::Key_Delete},
    {VK_F1, Qt::Key_F1},          {VK_F2, Qt::Key_F2},
};
} // namespace

// Several Qt keys fold into one virtual key: keypad Enter gives VK_RETURN and Backtab gives
// VK_TAB. An unmapped key gives 0.
UINT AfxVirtualKeyFromQt(int qtKey) {
    if (qtKey == Qt::Key_Enter)
        return VK_RETURN;
    if (qtKey == Qt::Key_Backtab)
        return VK_TAB;
    for (const CKeyPair& k : kKeys) {
        if (k.qt == qtKey)
            return k.vk;
    }
    // Qt uses the ASCII codes of capitals and digits for these keys, as virtual keys do, so the
    // value passes unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<UINT>(qtKey);
    // Keys beyond the table are found by offset: Key_F5 is four past Key_F1, giving VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<UINT>(VK_F1 + (qtKey - Qt::Key_F1));
    return 0;
}

// Not an exact inverse: VK_RETURN yields Key_Return and VK_TAB yields Key_Tab, so Enter and
// Backtab don't survive a round trip.
int AfxQtKeyFromVirtualKey(UINT vk) {
    for (const CKeyPair& k : kKeys) {
        if (k.vk == vk)
            return k.qt;
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<int>(vk);
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    return Qt::Key_unknown;
}
