// The named objects this process has open, by file. Opening a name that the
// process already has open gives another handle to the same object, as on the
// target system, so that all threads of a process share one ownership and
// one set of held counts per name.
#pragma once

#include "CKernelObject.h"
#include "CObjectFile.h"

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
    std::mutex m_lock;
    std::map<std::string, std::weak_ptr<CKernelObject>> m_objects;
};
