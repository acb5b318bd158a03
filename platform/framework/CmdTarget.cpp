/*
 * Routes messages to the handlers listed in static tables and keeps a stack of wait cursors.
 * DispatchMessageMap starts at the table GetMessageMap returns and follows the base links until a
 * handler accepts the message. The cursor stack is one static vector shared by every target, so
 * begin and end calls must pair up across objects.
 */
#include <framework/CmdTarget.h>
#include <framework/WaitCursor.h>

#include <vector>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {

// Commands and notifications must also match the code and fall in the inclusive ID range: an entry
// for 100 to 105 takes 105 but not 106. For other messages the number alone decides.
bool Matches(const AFX_MSGMAP_ENTRY& e, UINT message, WPARAM wParam, LPARAM lParam) {
    if (e.nMessage != message)
        return false;
    if (message == WM_COMMAND) {
        UINT code = HIWORD(wParam);
        UINT id = LOWORD(wParam);
        return e.nCode == code && id >= e.nID && id <= e.nLastID;
    }
    if (message == WM_NOTIFY) {
        const NMHDR* pnm = reinterpret_cast<const NMHDR*>(lParam);
        if (pnm == nullptr)
            return false;
        UINT id = static_cast<UINT>(pnm->idFrom);
        return e.nCode == pnm->code && id >= e.nID && id <= e.nLastID;
    }
    return true;
}

} // namespace

BOOL CCmdTarget::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // A null pfn ends a table. A handler that returns false does not stop the search, so a
        // later entry or a base table may still take the message.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
            if (!Matches(*e, message, wParam, lParam))
                continue;
            LRESULT result = 0;
            if (e->pfn(this, message, wParam, lParam, &result)) {
                if (pResult != nullptr)
                    *pResult = result;
                return TRUE;
            }
        }
    }
    return FALSE;
}

namespace {
std::vector<CWaitCursor*>& WaitCursors() {
    static std::vector<CWaitCursor*> cursors;
    return cursors;
}
} // namespace

void CCmdTarget::BeginWaitCursor() {
    WaitCursors().push_back(new CWaitCursor());
}

void CCmdTarget::EndWaitCursor() {
    if (WaitCursors().empty())
        return;
    delete WaitCursors().back();
    WaitCursors().pop_back();
}

void CCmdTarget::RestoreWaitCursor() {
    if (!WaitCursors().empty())
        WaitCursors().back()->Restore();
}
