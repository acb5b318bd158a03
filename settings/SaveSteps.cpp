/*
 * Holds the ordered table of what Save writes and turns a record into the value for each step. A
 * step names its key and, where the value is not bits of a flag word, a small function that
 * fetches the field. CfgSavedText then picks the text by the key's form, while per-user values and
 * confirmations have functions of their own. Since these depend only on the step or index, the
 * record and constant tables, running them on the loaded record and again at Save gives comparable
 * results.
 */
#include "SaveSteps.h"

#include <ui/Confirm.h>

#include <cstdio>
#include <iterator>

namespace {
using namespace CfgKeys;
using R = const SSavedRecord&;

// For keys whose value comes from flag bits alone; CfgSavedText would call a null function if a
// number or text key were listed this way.
constexpr SSaveStep Key(const SCfgKey& key) {
    return {ESaveStep::Profile, &key, nullptr, nullptr};
}
constexpr SSaveStep Number(const SCfgKey& key, DWORD (*number)(R)) {
    return {ESaveStep::Profile, &key, number, nullptr};
}
constexpr SSaveStep Text(const SCfgKey& key, LPCSTR (*text)(R)) {
    return {ESaveStep::Profile, &key, nullptr, text};
}
constexpr SSaveStep User(ESaveStep kind, const SCfgKey& key) {
    return {kind, &key, nullptr, nullptr};
}
// A mark has no key, so it must not be passed to CfgSavedText or CfgSavedUserValue, which
// dereference pKey.
constexpr SSaveStep Mark(ESaveStep kind) {
    return {kind, nullptr, nullptr, nullptr};
}

std::string Unsigned(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    return text;
}

// The cast brings back the sign: 0xFFFFFFFF becomes "-1", where Unsigned would give "4294967295".
// The longest result, "-2147483648", takes 12 bytes with its terminator.
std::string Signed(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<INT>(value));
    return text;
}
} // namespace

// The order is the product's: the report settings are stored under the access
// lock, the keys after ReleaseLock are written without it.
const SSaveStep g_cfgSaveSteps[] = {
    Number(Engine, [](R r) -> DWORD { return r.settings.wEngine; }),
    Key(SplashTestMemory),
    Key(CheckFloppies),
    Key(CheckCDRom),
    Key(CheckRemovables),
    // Only the profile key: a per-user ShowSpecialTasks stays as it is.
    Key(ShowSpecialTasks),
    // Only the per-user value; ShowSplash is a fallback that is never written.
    User(ESaveStep::UserValue, UserScrollResults),
    Text(Exclude, [](R r) -> LPCSTR { return r.settings.szExclude; }),
    // The masked bit itself is stored, so "512" when set.
    Key(SkinUseLayeredWindows),
    Key(VPSUpdate),
    Key(ProgramUpdate),
    Mark(ESaveStep::Confirmations),
    Number(LoggingLevel, [](R r) { return r.dwLoggingLevel; }),
    Text(NetAlert, [](R r) -> LPCSTR { return r.settings.szNetAlert; }),
    User(ESaveStep::UserResult, UserDisableSounds),
    Key(ProxySettings),
    Text(ProxyAddress, [](R r) -> LPCSTR { return r.settings.szProxyAddress; }),
    Number(ProxyPort, [](R r) { return r.settings.dwProxyPort; }),
    Mark(ESaveStep::Report),
    Mark(ESaveStep::ReleaseLock),
    Number(MaximumSendSize, [](R r) { return r.settings.dwMaximumSendSize; }),
    Key(UseRAS),
    Key(AssumeAlwaysConnected),
    Key(EnableSkins),
    Key(InfectionExitApp),
    Key(ShowResults),
    Number(AutoDelete, [](R r) { return static_cast<DWORD>(r.settings.nAutoDelete); }),
    Text(SMTPServer, [](R r) -> LPCSTR { return r.settings.szSMTPServer; }),
    Text(SMTPFrom, [](R r) -> LPCSTR { return r.settings.szSMTPFrom; }),
    Number(SMTPPort, [](R r) { return r.settings.dwSMTPPort; }),
    Text(SMTPUserName, [](R r) -> LPCSTR { return r.settings.szSMTPUserName; }),
    Text(SMTPUserPassword, [](R r) -> LPCSTR { return r.settings.szSMTPUserPassword; }),
};
const std::size_t g_nCfgSaveSteps = std::size(g_cfgSaveSteps);

std::string CfgSavedText(const SSaveStep& step, const SSavedRecord& record) {
    const SCfgKey& key = *step.pKey;
    const CFP_SETTINGS& s = record.settings;
    switch (key.eForm) {
    case ECfgForm::Unsigned:
        return Unsigned(step.pfnNumber(record));
    case ECfgForm::Number:
    case ECfgForm::NumberText:
        return Signed(step.pfnNumber(record));
    // With AutoDelete off, the default -1 passes through DWORD and comes out as "-1", whatever
    // number of days the record still holds.
    case ECfgForm::OptionalNumber:
        // The number only while its switch is on; the default stands for off.
        return Signed(CfgIsSet(s, key) ? step.pfnNumber(record) : static_cast<DWORD>(key.nDefault));
    case ECfgForm::Text:
        return step.pfnText(record);
    case ECfgForm::MaskedBits:
        // The mask keeps other settings in the same word out of the text; a cleared bit gives "0".
        return Unsigned(*CfgWordOf(s, key) & key.dwMask);
    case ECfgForm::Choice:
        // Masked first because the word is looked up by exact bits, and a neighbour's flag would
        // prevent a match.
        return CfgChoiceWord(*key.pChoices, *CfgWordOf(s, key) & key.dwMask);
    case ECfgForm::Switch:
    case ECfgForm::RecordList:
    case ECfgForm::Binary:
    case ECfgForm::Presence:
        break;
    }
    // Reached by Switch keys among the Profile steps listed above.
    return CfgIsSet(s, key) ? "1" : "0";
}

DWORD CfgSavedUserValue(const SSaveStep& step, const SSavedRecord& record) {
    return CfgIsSet(record.settings, *step.pKey) ? 1u : 0u;
}

// A set bit means the question is asked, so the stored answer goes. With dwConfirm 0x5, questions
// 0 and 2 give nothing and question 1 gives its dwOffValue. The index must be below 32 for the
// shift and within g_uiConfirm.
std::optional<DWORD> CfgSavedConfirm(int index, const SSavedRecord& record) {
    if ((record.settings.dwConfirm & (1u << index)) != 0) {
        return std::nullopt;
    }
    return g_uiConfirm[index].dwOffValue;
}
