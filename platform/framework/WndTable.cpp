/*
 * Keeps the record of each window in a map by handle value, with a second map that leads from a
 * widget to that value. Create enters a record in both, or only in the first when it has no widget
 * yet, and SetWidget adds the widget later. The lookups differ in what they accept: Lookup wants a
 * widget that still exists, LookupRaw does not, and IsAlive asks only whether destruction has
 * begun. Remove takes the record out of both maps and frees it. One lock guards the maps and the
 * handle counter, but not the records handed out.
 */
#include "WndTable.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// Not recursive: no function of this table may be called while it is held, or the thread would
// block on itself.
std::mutex g_lock;
std::unordered_map<std::uintptr_t, std::unique_ptr<CWndRecord>>& Map() {
    static std::unordered_map<std::uintptr_t, std::unique_ptr<CWndRecord>> map;
    return map;
}
// The handle of each widget that is a window, kept beside the records rather
// than in a property of the widget: finding a window from its widget is on
// the way of every notification, and a property is looked up by its name. A
// widget that is gone may leave its entry until its record goes; its record
// no longer has it, which is what FromWidget checks.
std::unordered_map<const QWidget*, std::uintptr_t>& ByWidget() {
    static std::unordered_map<const QWidget*, std::uintptr_t> map;
    return map;
}
// Values start above zero and grow by 4 (0x10000, 0x10004, ...), so none equals the null handle
// and a larger value means a newer window.
std::uintptr_t g_next = 0x10000;

// The caller holds g_lock. The value is compared because a new widget may have been given the
// address of a dead one; the entry then belongs to the newer record and must stay.
void ForgetWidget(const QWidget* widget, std::uintptr_t value) {
    auto it = ByWidget().find(widget);
    if (it != ByWidget().end() && it->second == value)
        ByWidget().erase(it);
}

} // namespace

CWndRecord* CWndTable::Create(QWidget* widget) {
    auto record = std::make_unique<CWndRecord>();
    CWndRecord* p = record.get();
    std::lock_guard<std::mutex> lock(g_lock);
    std::uintptr_t value = g_next;
    g_next += 4;
    p->hWnd = reinterpret_cast<HWND>(value);
    p->widget = widget;
    p->keyWidget = widget;
    if (widget != nullptr)
        ByWidget()[widget] = value;
    // The map owns the record through a pointer, so p stays valid when the map grows, until
    // Remove.
    Map().emplace(value, std::move(record));
    return p;
}

void CWndTable::SetWidget(CWndRecord* r, QWidget* widget) {
    std::lock_guard<std::mutex> lock(g_lock);
    const auto value = reinterpret_cast<std::uintptr_t>(r->hWnd);
    if (r->keyWidget != widget)
        ForgetWidget(r->keyWidget, value);
    r->widget = widget;
    r->keyWidget = widget;
    ByWidget()[widget] = value;
}

// The lock ends on return, so the pointer holds only until the record is removed; code that runs
// handlers in between should look the handle up again.
CWndRecord* CWndTable::Lookup(HWND hWnd) {
    if (hWnd == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Map().find(reinterpret_cast<std::uintptr_t>(hWnd));
    if (it == Map().end())
        return nullptr;
    CWndRecord* r = it->second.get();
    // The QPointer turns null by itself when Qt deletes the widget, which can happen before the
    // record is removed.
    if (r->widget.isNull())
        return nullptr;
    return r;
}

CWndRecord* CWndTable::LookupRaw(HWND hWnd) {
    if (hWnd == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Map().find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it == Map().end() ? nullptr : it->second.get();
}

bool CWndTable::IsAlive(HWND hWnd) {
    if (hWnd == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Map().find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it != Map().end() && !it->second->destroying;
}

CWndRecord* CWndTable::FromWidget(const QWidget* widget) {
    if (widget == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_lock);
    auto found = ByWidget().find(widget);
    if (found == ByWidget().end())
        return nullptr;
    auto it = Map().find(found->second);
    if (it == Map().end())
        return nullptr;
    CWndRecord* r = it->second.get();
    // The entry may be left from a dead widget whose address is in use again; the record's
    // QPointer is then null or names another widget, and the match fails.
    return r->widget.data() == widget ? r : nullptr;
}

void CWndTable::Remove(HWND hWnd) {
    // Declared outside the locked block so that the record is freed after the lock is released.
    // Its destructor also destroys the window object and the control's class, and a call from
    // these into the table would otherwise deadlock.
    std::unique_ptr<CWndRecord> doomed;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = Map().find(reinterpret_cast<std::uintptr_t>(hWnd));
        if (it == Map().end())
            return;
        doomed = std::move(it->second);
        Map().erase(it);
        ForgetWidget(doomed->keyWidget, reinterpret_cast<std::uintptr_t>(hWnd));
    }
}

std::vector<HWND> CWndTable::TopLevels() {
    std::vector<std::pair<std::uintptr_t, HWND>> found;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (auto& [value, r] : Map()) {
            if (r->hParent == nullptr && !r->destroying && !r->widget.isNull())
                found.emplace_back(value, r->hWnd);
        }
    }
    // The map has no order of its own; sorting by handle value gives the order of creation.
    std::sort(found.begin(), found.end());
    std::vector<HWND> result;
    for (auto& f : found)
        result.push_back(f.second);
    return result;
}

// Counts every record, including those being destroyed and those without a widget.
std::size_t CWndTable::Count() {
    std::lock_guard<std::mutex> lock(g_lock);
    return Map().size();
}
