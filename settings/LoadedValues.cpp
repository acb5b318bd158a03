/*
 * Keeps what the profile and the per-user store held at one moment, next to what Save would write
 * for the same values from the record as loaded. ReadStores has to run before KeepWritten, which
 * indexes the vectors that ReadStores sizes. Both walk g_cfgSaveSteps, so slot i belongs to step
 * i, and a slot whose step is of another kind just keeps its initial state. The Find methods look
 * a value up by its key instead of by its step.
 */
#include "LoadedValues.h"

#include <base/Stores.h>
#include <base/kivBase.h>

namespace {
SLoadedNumber ReadNumber(LPCSTR name) {
    SLoadedNumber loaded;
    loaded.dwResult = basGetDWORDValue(HKEY_CURRENT_USER, name, &loaded.dwValue);
    // A failed read keeps its code, but its value is 0 whatever the call left there.
    if (loaded.dwResult != 0) {
        loaded.dwValue = 0;
    }
    return loaded;
}
} // namespace

void CLoadedValues::ReadStores() {
    m_texts.assign(g_nCfgSaveSteps, SLoadedText());
    m_numbers.assign(g_nCfgSaveSteps, SLoadedNumber());
    for (std::size_t i = 0; i < g_nCfgSaveSteps; ++i) {
        const SSaveStep& step = g_cfgSaveSteps[i];
        switch (step.eKind) {
        case ESaveStep::Profile: {
            std::string text;
            // A profile that cannot be read counts as one without the key:
            // Load took the defaults then, which must not overwrite what a
            // later read finds there.
            if (basGetProfileValue(step.pKey->pszSection, step.pKey->pszName, text) == 0) {
                m_texts[i].stored = std::move(text);
            }
            break;
        }
        case ESaveStep::UserValue:
        case ESaveStep::UserResult:
            m_numbers[i] = ReadNumber(step.pKey->pszName);
            break;
        case ESaveStep::Confirmations:
            for (int c = 0; c < CFP_CONFIRM_COUNT; ++c) {
                char szName[16];
                CfgConfirmValueName(c, szName, sizeof(szName));
                m_confirm[c] = ReadNumber(szName);
            }
            break;
        case ESaveStep::Report:
        case ESaveStep::ReleaseLock:
            break;
        }
    }
}

const SLoadedText* CLoadedValues::FindText(const SCfgKey& key) const {
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        // Keys are compared by address, so a copy of a key finds nothing; on null, CReader asks
        // the store itself.
        if (g_cfgSaveSteps[i].eKind == ESaveStep::Profile && g_cfgSaveSteps[i].pKey == &key) {
            return &m_texts[i];
        }
    }
    return nullptr;
}

const SLoadedNumber* CLoadedValues::FindNumber(const SCfgKey& key) const {
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        const ESaveStep kind = g_cfgSaveSteps[i].eKind;
        if ((kind == ESaveStep::UserValue || kind == ESaveStep::UserResult) &&
            g_cfgSaveSteps[i].pKey == &key) {
            return &m_numbers[i];
        }
    }
    return nullptr;
}

// Load calls this last, when the fields and the logging level are filled in; a call after an edit
// would take the edited value for the loaded one.
void CLoadedValues::KeepWritten(const SSavedRecord& record) {
    for (std::size_t i = 0; i < g_nCfgSaveSteps; ++i) {
        const SSaveStep& step = g_cfgSaveSteps[i];
        switch (step.eKind) {
        case ESaveStep::Profile:
            m_texts[i].written = CfgSavedText(step, record);
            break;
        case ESaveStep::UserValue:
        case ESaveStep::UserResult:
            m_numbers[i].written = CfgSavedUserValue(step, record);
            break;
        case ESaveStep::Confirmations:
            for (int c = 0; c < CFP_CONFIRM_COUNT; ++c) {
                m_confirm[c].written = CfgSavedConfirm(c, record);
            }
            break;
        case ESaveStep::Report:
        case ESaveStep::ReleaseLock:
            break;
        }
    }
}
