/*
 * Keeps the list of open modal windows in one process-wide vector, changed by Push and Pop, each
 * of which reports a window change. Lookups walk from the newest entry back and skip those whose
 * widget has died.
 */
#include "ModalStack.h"
#include "WindowChanges.h"

#include <algorithm>

namespace {
std::vector<CModalStack::Entry>& Stack() {
    static std::vector<CModalStack::Entry> stack;
    return stack;
}
int g_serial = 0;
} // namespace

int CModalStack::Push(Kind kind, QWidget* widget, HWND hWnd, int templateId) {
    Entry e{kind, widget, hWnd, templateId, ++g_serial};
    Stack().push_back(e);
    windowchanges::Note();
    return e.serial;
}

// Erasing by serial, not from the back, lets scopes end in any order; an unknown serial removes
// nothing.
void CModalStack::Pop(int serial) {
    auto& s = Stack();
    s.erase(
        std::remove_if(s.begin(), s.end(), [serial](const Entry& e) { return e.serial == serial; }),
        s.end());
    windowchanges::Note();
}

std::vector<CModalStack::Entry> CModalStack::Entries() {
    return Stack();
}

// The pointer refers into the vector, so the next Push or Pop may invalidate it.
const CModalStack::Entry* CModalStack::Top() {
    auto& s = Stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (!it->widget.isNull())
            return &*it;
    }
    return nullptr;
}

QWidget* CModalStack::TopWidget() {
    const Entry* e = Top();
    return e ? e->widget.data() : nullptr;
}

HWND CModalStack::TopDialog() {
    auto& s = Stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (it->kind == Kind::Dialog && !it->widget.isNull())
            return it->hWnd;
    }
    return nullptr;
}
