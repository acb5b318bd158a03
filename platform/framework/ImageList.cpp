/*
 * Keeps image lists as records in a global map, with CImageList objects as owners that hold just a
 * handle. Every operation on a list takes g_mutex, finds the record by handle and works on its
 * QIcon vector, so a stale or null handle ends in a failure value. The mutex is not recursive:
 * methods that build on one another, such as Add on Replace or ExtractIcon on GetIcon, make the
 * call without holding it. A record outlives its object only after Detach, until another object
 * attaches it.
 */
#include <framework/ImageList.h>
#include <framework/QtBridge.h>

#include <QtGui/QIcon>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

struct CImageListRecord {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    int grow = 0;
    std::vector<QIcon> images;
    // Null while the list is detached; otherwise the one object whose m_hImageList names this
    // record.
    CImageList* pOwner = nullptr;
};

// Handles are serial numbers, never reused, so that a stale handle can never
// name a list made later at the same address.
std::mutex g_mutex;
std::map<std::uintptr_t, std::unique_ptr<CImageListRecord>> g_lists;
std::uintptr_t g_nextHandle = 0x10;

// The caller must hold g_mutex, and may use the result only while holding it, since another thread
// could erase the record. A null handle finds nothing because ids start at 0x10.
CImageListRecord* Find(HIMAGELIST h) {
    auto it = g_lists.find(reinterpret_cast<std::uintptr_t>(h));
    return it == g_lists.end() ? nullptr : it->second.get();
}

// Needs g_mutex held, as it changes both the counter and the map. The first list gets 0x10, the
// next 0x20.
HIMAGELIST NewList(std::unique_ptr<CImageListRecord> rec) {
    std::uintptr_t id = g_nextHandle;
    g_nextHandle += 0x10;
    g_lists.emplace(id, std::move(rec));
    return reinterpret_cast<HIMAGELIST>(id);
}

} // namespace

CImageList::~CImageList() {
    DeleteImageList();
}

// Fails if this object already has a list, which would otherwise be left in the map with no way to
// reach it.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    if (m_hImageList != nullptr || cx <= 0 || cy <= 0) {
        return FALSE;
    }
    auto rec = std::make_unique<CImageListRecord>();
    rec->cx = cx;
    rec->cy = cy;
    rec->flags = nFlags;
    rec->grow = nGrow > 0 ? nGrow : 1;
    rec->images.reserve(nInitial > 0 ? static_cast<std::size_t>(nInitial) : 0u);
    rec->pOwner = this;
    std::lock_guard lock(g_mutex);
    m_hImageList = NewList(std::move(rec));
    return TRUE;
}

// Makes an independent list: later additions or removals in one do not show in the other.
BOOL CImageList::Create(CImageList* pImageList) {
    if (m_hImageList != nullptr || pImageList == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(g_mutex);
    CImageListRecord* src = Find(pImageList->m_hImageList);
    if (src == nullptr) {
        return FALSE;
    }
    auto rec = std::make_unique<CImageListRecord>(*src);
    // The copied record still names the source as its owner; without this line FromHandle would
    // return the wrong object for the new handle.
    rec->pOwner = this;
    m_hImageList = NewList(std::move(rec));
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (m_hImageList == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(g_mutex);
    g_lists.erase(reinterpret_cast<std::uintptr_t>(m_hImageList));
    m_hImageList = nullptr;
    return TRUE;
}

// Takes over a list that no object owns. Refusing an owned one keeps two destructors from deleting
// the same record.
BOOL CImageList::Attach(HIMAGELIST hImageList) {
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(hImageList);
    if (m_hImageList != nullptr || rec == nullptr || rec->pOwner != nullptr) {
        return FALSE;
    }
    rec->pOwner = this;
    m_hImageList = hImageList;
    return TRUE;
}

// The record stays in the map without an owner, so IsValidHandle still accepts the handle while
// FromHandle gives null. To free the list, attach it to an object again.
HIMAGELIST CImageList::Detach() {
    std::lock_guard lock(g_mutex);
    if (CImageListRecord* rec = Find(m_hImageList)) {
        rec->pOwner = nullptr;
    }
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(hImageList);
    return rec == nullptr ? nullptr : rec->pOwner;
}

BOOL CImageList::IsValidHandle(HIMAGELIST hImageList) {
    std::lock_guard lock(g_mutex);
    return Find(hImageList) != nullptr;
}

int CImageList::GetImageCount() const {
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(m_hImageList);
    return rec == nullptr ? 0 : static_cast<int>(rec->images.size());
}

// Shrinking drops images from the end. Growing adds null icons, for which ExtractIcon returns null
// until Replace fills them.
BOOL CImageList::SetImageCount(UINT nNewCount) {
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(m_hImageList);
    if (rec == nullptr) {
        return FALSE;
    }
    rec->images.resize(nNewCount);
    return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
    return GetIconSize(m_hImageList, cx, cy);
}

BOOL CImageList::GetIconSize(HIMAGELIST hImageList, int* cx, int* cy) {
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(hImageList);
    if (rec == nullptr || cx == nullptr || cy == nullptr) {
        return FALSE;
    }
    *cx = rec->cx;
    *cy = rec->cy;
    return TRUE;
}

int CImageList::Add(HICON hIcon) {
    QIcon icon = AfxGetQIcon(hIcon);
    if (icon.isNull()) {
        return -1;
    }
    return Add(icon);
}

int CImageList::Add(const QIcon& icon) {
    return Replace(-1, icon);
}

int CImageList::Replace(int nImage, HICON hIcon) {
    QIcon icon = AfxGetQIcon(hIcon);
    if (icon.isNull()) {
        return -1;
    }
    return Replace(nImage, icon);
}

int CImageList::Replace(int nImage, const QIcon& icon) {
    if (icon.isNull()) {
        return -1;
    }
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(m_hImageList);
    if (rec == nullptr) {
        return -1;
    }
    // Index -1 appends: with three images present the new one gets index 3, which is returned.
    if (nImage == -1) {
        rec->images.push_back(icon);
        return static_cast<int>(rec->images.size()) - 1;
    }
    if (nImage < 0 || nImage >= static_cast<int>(rec->images.size())) {
        return -1;
    }
    rec->images[static_cast<std::size_t>(nImage)] = icon;
    return nImage;
}

BOOL CImageList::Remove(int nImage) {
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(m_hImageList);
    if (rec == nullptr) {
        return FALSE;
    }
    if (nImage == -1) {
        rec->images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= static_cast<int>(rec->images.size())) {
        return FALSE;
    }
    // Later images move down by one, so after removing image 1 the former image 2 answers to index
    // 1. Indexes stored elsewhere must be adjusted.
    rec->images.erase(rec->images.begin() + nImage);
    return TRUE;
}

HICON CImageList::ExtractIcon(int nImage) const {
    QIcon icon = GetIcon(m_hImageList, nImage);
    return icon.isNull() ? nullptr : AfxCreateIcon(icon);
}

// Returns a copy, so the icon stays usable after the lock is released and even after the list is
// deleted.
QIcon CImageList::GetIcon(HIMAGELIST hImageList, int nImage) {
    std::lock_guard lock(g_mutex);
    CImageListRecord* rec = Find(hImageList);
    if (rec == nullptr || nImage < 0 || nImage >= static_cast<int>(rec->images.size())) {
        return {};
    }
    return rec->images[static_cast<std::size_t>(nImage)];
}
