#include "WndTable.h"

#include <QtCore/QVariant>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex g_lock;
std::unordered_map<std::uintptr_t, std::unique_ptr<CWndRecord>>& Map() {
    static std::unordered_map<std::uintptr_t, std::unique_ptr<CWndRecord>> map;
    return map;
}
std::uintptr_t g_next = 0x10000;
const char* const kHandleProperty = "cfgpHwnd";

} // namespace

CWndRecord* CWndTable::Create(QWidget* widget) {
    auto record = std::make_unique<CWndRecord>();
    CWndRecord* p = record.get();
    std::lock_guard<std::mutex> lock(g_lock);
    std::uintptr_t value = g_next;
    g_next += 4;
    p->hWnd = reinterpret_cast<HWND>(value);
    p->widget = widget;
    if (widget != nullptr)
        widget->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(value));
    Map().emplace(value, std::move(record));
    return p;
}

void CWndTable::SetWidget(CWndRecord* r, QWidget* widget) {
    std::lock_guard<std::mutex> lock(g_lock);
    r->widget = widget;
    widget->setProperty(kHandleProperty,
                        QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(r->hWnd)));
}

CWndRecord* CWndTable::Lookup(HWND hWnd) {
    if (hWnd == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Map().find(reinterpret_cast<std::uintptr_t>(hWnd));
    if (it == Map().end())
        return nullptr;
    CWndRecord* r = it->second.get();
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
    QVariant v = widget->property(kHandleProperty);
    if (!v.isValid())
        return nullptr;
    CWndRecord* r = Lookup(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(v.toULongLong())));
    if (r == nullptr || r->widget.data() != widget)
        return nullptr;
    return r;
}

void CWndTable::Remove(HWND hWnd) {
    std::unique_ptr<CWndRecord> doomed;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = Map().find(reinterpret_cast<std::uintptr_t>(hWnd));
        if (it == Map().end())
            return;
        doomed = std::move(it->second);
        Map().erase(it);
    }
    if (!doomed->widget.isNull())
        doomed->widget->setProperty(kHandleProperty, QVariant());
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
    std::sort(found.begin(), found.end());
    std::vector<HWND> result;
    for (auto& f : found)
        result.push_back(f.second);
    return result;
}

std::size_t CWndTable::Count() {
    std::lock_guard<std::mutex> lock(g_lock);
    return Map().size();
}
