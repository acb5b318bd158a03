// The batch scope of kivBase.h over the store files.
#include "CStoreFile.h"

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
