// What kivBase.h and Stores.h offer for both stores at once: the batch scope
// and the check of whether a store could be written.
#include "CStoreFile.h"

#include <base/Stores.h>
#include <base/kivBase.h>

using namespace kivbase;

extern "C" DWORD basBeginStoreBatch() {
    CStoreFile::BeginBatch();
    return 0;
}

extern "C" DWORD basEndStoreBatch(BOOL commit, DWORD* profileResult, DWORD* userResult) {
    DWORD results[2];
    DWORD code = CStoreFile::EndBatch(commit != FALSE, results);
    if (profileResult)
        *profileResult = results[static_cast<int>(EStoreKind::Profile)];
    if (userResult)
        *userResult = results[static_cast<int>(EStoreKind::UserValues)];
    return code;
}

DWORD basCheckStoreWrite(const std::string& path, std::string& target, std::string& problem) {
    return CStoreFile::CheckWrite(path, target, problem);
}
