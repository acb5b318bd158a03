/*
 * Writes one setting so that another process's newer value survives unless the user changed the
 * field. Each function compares the value to write with what the loaded record would have written:
 * equal leads to a conditional library call carrying the state read at load, while a difference,
 * or nothing loaded, leads to a plain write. The number function also works out whether the store
 * would change.
 */
#include "MergedWrites.h"

#include "CfgData.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

namespace {
// Whether the user left the value as loaded, so that another process's
// change since then must stay.
template <typename T> bool Unchanged(const T* loaded, const decltype(T::written)& now) {
    return loaded != nullptr && loaded->written == now;
}
} // namespace

void CfgWriteMergedText(const SCfgKey& key, const SLoadedText* loaded, const std::string& text) {
    if (Unchanged(loaded, text)) {
        basWriteProfileStringIfA(key.pszSection, key.pszName,
                                 loaded->stored ? loaded->stored->c_str() : nullptr, text.c_str());
    } else {
        CCfgData::WriteProfileString(key.pszSection, key.pszName, text.c_str());
    }
}

DWORD CfgWriteMergedNumber(LPCSTR name, const SLoadedNumber* loaded, std::optional<DWORD> value,
                           bool& bChanges) {
    const bool bConditional = Unchanged(loaded, value);
    DWORD dwNow = 0;
    // Serves only bChanges; the conditional calls below get the loaded state and do their own
    // comparison.
    const DWORD dwRead = basGetDWORDValue(HKEY_CURRENT_USER, name, &dwNow);
    const bool bWritten =
        !bConditional || (dwRead == loaded->dwResult && (dwRead != 0 || dwNow == loaded->dwValue));
    // Storing 1 over a stored 1 changes nothing, nor does deleting an absent value.
    const bool bDiffers = value ? dwRead != 0 || dwNow != *value : dwRead != ERROR_FILE_NOT_FOUND;
    bChanges = bWritten && bDiffers;

    DWORD dwCode;
    if (bConditional) {
        dwCode = value
                     ? basStoreDWORDValueIf(HKEY_CURRENT_USER, name, loaded->dwResult,
                                            loaded->dwValue, *value)
                     : basDeleteValueIf(HKEY_CURRENT_USER, name, loaded->dwResult, loaded->dwValue);
    } else if (value) {
        dwCode = basStoreDWORDValue(HKEY_CURRENT_USER, name, *value);
    } else {
        dwCode = basDeleteValue(HKEY_CURRENT_USER, name);
    }
    return dwCode == ERROR_FILE_NOT_FOUND && !value ? 0 : dwCode;
}
