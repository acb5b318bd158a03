// The writes of Save in the product's order: every profile key and per-user
// value it writes, the places where a failure stops it and where it gives the
// access lock back, and what each value is written as for a given record.
// Load reads what the stores hold for the same values before it fills the
// record, and what Save would write for them from the record as loaded, so
// that Save can tell a field the user changed from one that another process
// changed meanwhile (LoadedValues.h).
#pragma once

#include "CfpSettings.h"
#include "SettingKeys.h"

#include <cstddef>
#include <optional>
#include <string>

enum class ESaveStep : BYTE {
    Profile,       // a profile key; a failure is not reported
    UserValue,     // a per-user value whose failure is not reported (ScrollResults)
    UserResult,    // a per-user value whose failure becomes the result of Save (DisableSounds)
    Confirmations, // the confirmation values (SaveConfirm); a failure stops Save
    Report,        // the report settings, with caller flag 0x2; a failure stops Save
    ReleaseLock,   // the access lock is given back; what follows is written after
};

// What Save writes from: the record and the logging level kept beside it.
struct SSavedRecord {
    const CFP_SETTINGS& settings;
    DWORD dwLoggingLevel;
};

struct SSaveStep {
    ESaveStep eKind;
    const SCfgKey* pKey; // Profile, UserValue and UserResult steps
    // The field of a key that is not bits of a flag word: its number or its
    // text; both null for keys of bits.
    DWORD (*pfnNumber)(const SSavedRecord&);
    LPCSTR (*pfnText)(const SSavedRecord&);
};

extern const SSaveStep g_cfgSaveSteps[];
extern const std::size_t g_nCfgSaveSteps;

// The text Save writes for the key of a Profile step, in the key's form.
std::string CfgSavedText(const SSaveStep& step, const SSavedRecord& record);
// The number Save stores for the value of a UserValue or UserResult step.
DWORD CfgSavedUserValue(const SSaveStep& step, const SSavedRecord& record);
// What Save does with confirmation value index: stores that number (the
// question is not asked), or deletes it (nothing: the question is asked).
std::optional<DWORD> CfgSavedConfirm(int index, const SSavedRecord& record);
