/*
 * Gives each named object one shared instance in this process and keeps some closed objects' files
 * for reuse. Open tries the live objects, then the retired files, then the live objects by path,
 * and only then opens the file itself. Make wraps the file in an object whose deleter is Closed,
 * so dropping the last reference leads back here, where the file is either retired or let go.
 * m_live holds weak references and so keeps no object alive; both maps are used under m_lock.
 */
#include "CNamedObjects.h"

#include "CMutexObject.h"
#include "CRuntimeFolder.h"
#include "CSemaphoreObject.h"

#include <win32/WinError.h>

#include <iterator>

namespace {

// Enough for every name a process of the product keeps going back to.
constexpr std::size_t kMaxRetired = 16;

bool IsKind(const CKernelObject& object, CObjectFile::EKind kind) {
    return kind == CObjectFile::kMutex ? dynamic_cast<const CMutexObject*>(&object) != nullptr
                                       : dynamic_cast<const CSemaphoreObject*>(&object) != nullptr;
}

} // namespace

CNamedObjects& CNamedObjects::Instance() {
    static CNamedObjects* objects = new CNamedObjects;
    return *objects;
}

std::string CNamedObjects::FolderOf(const std::string& key) {
    return key.substr(0, key.find('\0'));
}

std::shared_ptr<CKernelObject> CNamedObjects::Open(const std::string& name, CObjectFile::EKind kind,
                                                   bool create, LONG initialCount,
                                                   LONG maximumCount, bool& existed, DWORD& error) {
    existed = false;
    // What decides the folder, and so the object: a name this process has
    // open, or has kept, is found without looking the folder up again.
    std::string key = CRuntimeFolder::ConfigKey();
    // The separator keeps folder and name apart, as "ab" with "c" would otherwise equal "a" with
    // "bc". FolderOf cuts at the first one.
    key += '\0';
    key += name;

    // Recursive because a reference taken below can turn out to be the last one: if the kind is
    // wrong and the other holders let go meanwhile, dropping it runs Closed on this thread with
    // the lock held.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto live = m_live.find(key);
    if (live != m_live.end()) {
        if (auto open = live->second.object.lock()) {
            if (!IsKind(*open, kind)) {
                error = ERROR_INVALID_HANDLE;
                return nullptr;
            }
            existed = true;
            return open;
        }
        // The last reference is gone, but its Closed may still be waiting for the lock.
        m_live.erase(live);
    }
    auto retired = m_retired.find(key);
    if (retired != m_retired.end()) {
        bool fresh = false;
        error = ERROR_SUCCESS;
        switch (
            retired->second.file->Reopen(kind, create, initialCount, maximumCount, fresh, error)) {
        case CObjectFile::kReopened:
            // On a failure the file stays in m_retired, so a later open can try it again.
            if (error != ERROR_SUCCESS) {
                return nullptr;
            }
            {
                std::unique_ptr<CObjectFile> file = std::move(retired->second.file);
                m_retired.erase(retired);
                existed = !fresh;
                return Make(std::move(file), kind, key);
            }
        case CObjectFile::kNotOpen:
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        case CObjectFile::kGone:
            m_retired.erase(retired);
            break;
        }
    }

    std::string folder;
    error = CRuntimeFolder::Locate(folder);
    if (error != ERROR_SUCCESS) {
        return nullptr;
    }
    const std::string path = folder + "/" + CRuntimeFolder::ObjectFileName(name);
    // The same file under another spelling of the folder.
    for (auto it = m_live.begin(); it != m_live.end(); ++it) {
        if (it->second.path != path) {
            continue;
        }
        // Opening the file a second time would give this process two objects with separate
        // ownership. The one found stays filed under the key it was made with.
        if (auto open = it->second.object.lock()) {
            if (!IsKind(*open, kind)) {
                error = ERROR_INVALID_HANDLE;
                return nullptr;
            }
            existed = true;
            return open;
        }
    }
    bool fresh = false;
    auto file = CObjectFile::Open(path, kind, create, initialCount, maximumCount, fresh, error);
    if (!file) {
        return nullptr;
    }
    existed = !fresh;
    return Make(std::move(file), kind, key);
}

std::shared_ptr<CKernelObject> CNamedObjects::Make(std::unique_ptr<CObjectFile> file,
                                                   CObjectFile::EKind kind,
                                                   const std::string& key) {
    // Copied first, since the file is moved into the object below.
    const std::string path = file->Path();
    CKernelObject* object = nullptr;
    if (kind == CObjectFile::kMutex) {
        object = new CMutexObject(std::move(file));
    } else {
        // The counts went to the file when it was opened or reopened, which stores them if the
        // object is fresh.
        object = new CSemaphoreObject(std::move(file), 0, 0);
    }
    std::shared_ptr<CKernelObject> shared(object,
                                          [this, key](CKernelObject* p) { Closed(p, key); });
    m_live[key] = SLive{shared, path};
    return shared;
}

// The caller holds m_lock. Expired entries do not count, so when the last two objects of a folder
// close at once, neither keeps the folder in use.
bool CNamedObjects::FolderInUse(const std::string& folderKey) {
    for (const auto& [key, live] : m_live) {
        if (!live.object.expired() && FolderOf(key) == folderKey) {
            return true;
        }
    }
    return false;
}

void CNamedObjects::Closed(CKernelObject* object, const std::string& key) {
    // Taken out before the delete, or the file would be closed along with the object and could not
    // be retired.
    std::unique_ptr<CObjectFile> file = object->TakeFile();
    delete object;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto live = m_live.find(key);
    // Another thread may have opened the name again before this one got the lock; the entry then
    // belongs to the new object and must stay.
    if (live != m_live.end() && live->second.object.expired()) {
        m_live.erase(live);
    }
    const std::string folderKey = FolderOf(key);
    if (!FolderInUse(folderKey)) {
        // The folder's last object: its file goes (when no other process has
        // it open), and so do the files kept for it.
        file.reset();
        for (auto it = m_retired.begin(); it != m_retired.end();) {
            it = FolderOf(it->first) == folderKey ? m_retired.erase(it) : std::next(it);
        }
        return;
    }
    if (!file) {
        return;
    }
    file->Retire();
    // Each retirement gets a higher age, so a name that is reopened and closed again counts as the
    // newest.
    m_retired[key] = SRetired{std::move(file), ++m_age};
    if (m_retired.size() > kMaxRetired) {
        // The map is ordered by key, so the lowest age has to be searched for. With ages 1 to 17
        // present, 1 goes; the file just added has the highest age and is kept.
        auto oldest = m_retired.begin();
        for (auto it = m_retired.begin(); it != m_retired.end(); ++it) {
            if (it->second.age < oldest->second.age) {
                oldest = it;
            }
        }
        m_retired.erase(oldest);
    }
}
