// The named objects this process has open, by name and folder. Opening a name
// that the process already has open gives another handle to the same object,
// as on the target system, so that all threads of a process share one
// ownership and one set of held counts per name.
//
// When the last handle of an object closes while the process still has
// other objects of the same folder open, its file is kept, retired (see
// CObjectFile): the next open of the name uses it again, without looking the
// folder and the name up or making the file anew. That is the settings
// object's pattern: the initialisation mutex is opened and closed around
// every open of the lock semaphore. When the folder's last object closes,
// the retired files go as well, so a process that has closed everything
// leaves nothing behind.
#pragma once

#include "CKernelObject.h"
#include "CObjectFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CNamedObjects {
public:
    static CNamedObjects& Instance();

    // The object of that name and kind: opened, or created when create is
    // set and no process has it open (existed tells which). Null with error
    // set otherwise.
    std::shared_ptr<CKernelObject> Open(const std::string& name, CObjectFile::EKind kind,
                                        bool create, LONG initialCount, LONG maximumCount,
                                        bool& existed, DWORD& error);

private:
    struct SLive {
        std::weak_ptr<CKernelObject> object;
        std::string path;
    };
    struct SRetired {
        std::unique_ptr<CObjectFile> file;
        std::uint64_t age = 0;
    };

    std::shared_ptr<CKernelObject> Make(std::unique_ptr<CObjectFile> file, CObjectFile::EKind kind,
                                        const std::string& key);
    void Closed(CKernelObject* object, const std::string& key);
    bool FolderInUse(const std::string& folderKey);
    static std::string FolderOf(const std::string& key);

    std::recursive_mutex m_lock;
    std::map<std::string, SLive> m_live;       // by folder key and name
    std::map<std::string, SRetired> m_retired; // by folder key and name
    std::uint64_t m_age = 0;
};
