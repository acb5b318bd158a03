// Save: every value of the record written back in the product's order
// (SaveSteps.h), merged with what other processes stored since Load
// (LoadedValues.h, MergedWrites.h), as one transaction of each store.
//
// The profile's and the per-user store's writes are kept in one batch scope
// and committed at the end, or where Save stops at a failure with what it
// wrote before: one atomic replace of each file, so that a Save killed at any
// moment leaves each store with all of its values or none. The report
// properties are one transaction of the storage (SaveReport).
//
// Inside the batch a per-user write only fails at the commit, for the store
// as a whole. Where the product's order needs the failure earlier (a
// confirmation value that cannot be stored stops Save before the later
// writes), Save asks whether the store can be written at that point; the
// commit's code is then the one raised. Which step a failed commit counts
// for is the first step whose write changes the store: the confirmation
// values (raised), else DisableSounds (the result), else only ScrollResults
// (not reported).
#include "CfgData.h"
#include "CfgLock.h"
#include "MergedWrites.h"
#include "SaveSteps.h"

#include <base/StoreBatch.h>
#include <base/Stores.h>
#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <win32/WinError.h>

#include <optional>
#include <string>

namespace {
// Whether the per-user store can be written now, as a commit writes it: 0 or
// the code a commit would fail with. A store whose folder is still to be made
// counts as writable; the commit makes the folder.
DWORD UserStoreRefusal() {
    std::string target;
    std::string problem;
    const DWORD dwCode = basCheckStoreWrite(basGetUserStoreFilePath(), target, problem);
    return dwCode == ERROR_PATH_NOT_FOUND ? 0 : dwCode;
}

// Save's batch of the two stores, opened again when a commit where Save was
// to stop found the store writable after all.
class CSaveBatch {
public:
    CSaveBatch() { m_batch.emplace(); }

    // Commits what is kept; the per-user store's code.
    DWORD Commit() {
        DWORD dwUser = 0;
        m_batch->Commit(nullptr, &dwUser);
        m_batch.reset();
        return dwUser;
    }
    void Reopen() { m_batch.emplace(); }

private:
    // Leaving Save by an exception commits what was written before it.
    std::optional<CStoreBatch> m_batch;
};
} // namespace

DWORD CCfgData::Save() {
    CCfgLock lock(*this);
    if (!lock.Acquired()) {
        return CFP_E_LOCKED;
    }
    const SSavedRecord record{m_settings, m_dwLoggingLevel};
    // Destroyed before the lock: a commit forced by an exception runs under it.
    CSaveBatch batch;
    DWORD dwResult = 0;
    // The batch holds confirmation values that change the per-user store, or
    // a DisableSounds that does.
    bool bConfirmChanges = false;
    bool bResultChanges = false;

    for (std::size_t i = 0; i < g_nCfgSaveSteps; ++i) {
        const SSaveStep& step = g_cfgSaveSteps[i];
        switch (step.eKind) {
        case ESaveStep::Profile:
            CfgWriteMergedText(*step.pKey, m_pLoaded ? &m_pLoaded->Text(i) : nullptr,
                               CfgSavedText(step, record));
            break;
        case ESaveStep::UserValue:
        case ESaveStep::UserResult: {
            bool bChanges = false;
            const DWORD dwCode = CfgWriteMergedNumber(step.pKey->pszName,
                                                      m_pLoaded ? &m_pLoaded->Number(i) : nullptr,
                                                      CfgSavedUserValue(step, record), bChanges);
            if (step.eKind == ESaveStep::UserResult) {
                bResultChanges = bChanges;
                if (dwCode != 0) {
                    dwResult = dwCode;
                }
            }
            break;
        }
        case ESaveStep::Confirmations: {
            DWORD dwConfirm = SaveConfirmValues(bConfirmChanges);
            const bool bAsked = dwConfirm == 0 && bConfirmChanges;
            if (bAsked) {
                dwConfirm = UserStoreRefusal();
            }
            if (dwConfirm != 0) {
                // What was written up to here stays written.
                const DWORD dwUser = batch.Commit();
                if (!bAsked || dwUser != 0) {
                    lock.Release();
                    AfxThrowCodeException(bAsked ? dwUser : dwConfirm);
                }
                // The store took the values after all: go on.
                bConfirmChanges = false;
                batch.Reopen();
            }
            break;
        }
        case ESaveStep::Report:
            if (m_pParams != nullptr && (m_pParams->dwFlags & CFP_FLAG_SIMPLE) != 0) {
                const DWORD dwReport = SaveReport();
                if (dwReport != 0) {
                    const DWORD dwUser = batch.Commit();
                    lock.Release();
                    // A confirmation value that could not be stored comes first.
                    AfxThrowCodeException(bConfirmChanges && dwUser != 0 ? dwUser : dwReport);
                }
            }
            break;
        case ESaveStep::ReleaseLock:
            lock.Release();
            break;
        }
    }

    const DWORD dwUser = batch.Commit();
    if (dwUser != 0) {
        if (bConfirmChanges) {
            AfxThrowCodeException(dwUser);
        }
        if (bResultChanges && dwResult == 0) {
            dwResult = dwUser;
        }
    }
    return dwResult;
}

DWORD CCfgData::SaveConfirm() {
    bool bChanges = false;
    return SaveConfirmValues(bChanges);
}

DWORD CCfgData::SaveConfirmValues(bool& bChanges) {
    const SSavedRecord record{m_settings, m_dwLoggingLevel};
    DWORD dwResult = 0;
    bChanges = false;
    for (int i = 0; i < CFP_CONFIRM_COUNT; ++i) {
        char szName[16];
        CfgConfirmValueName(i, szName, sizeof(szName));
        bool bChange = false;
        // An asked question has no value: deleting one that is not there
        // counts as done.
        const DWORD dwCode =
            CfgWriteMergedNumber(szName, m_pLoaded ? &m_pLoaded->Confirm(i) : nullptr,
                                 CfgSavedConfirm(i, record), bChange);
        bChanges = bChanges || bChange;
        if (dwCode != 0) {
            dwResult = dwCode;
        }
    }
    return dwResult;
}
