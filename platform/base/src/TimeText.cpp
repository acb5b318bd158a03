// Times as the user reads them: the date and time of the user's locale, and
// the language module's word for "never" for the time 0.
#include <base/BaseStringIds.h>
#include <base/kivBase.h>
#include <win32/Mbcs.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>

#include <clocale>
#include <ctime>
#include <locale.h>
#include <string>

namespace {

const WORD kEnglish = 1033;

// String nID of one language's module, or "" when it has none.
std::string LanguageString(WORD wLanguage, UINT nID) {
    char szFolder[260];
    if (basCreateLanguagePath(wLanguage, szFolder, sizeof szFolder) != 0)
        return {};
    char szModule[260];
    basCreatePath(szFolder, "Lang.dll", szModule, sizeof szModule);
    HMODULE hModule = LoadLibraryA(szModule);
    if (hModule == nullptr)
        return {};
    char szText[256];
    const int n = LoadStringA(hModule, nID, szText, sizeof szText);
    FreeLibrary(hModule);
    return n > 0 ? std::string(szText, static_cast<std::size_t>(n)) : std::string();
}

// The language the interface is shown in, as the UI library picks it: the
// profile's, else English; the English word when neither module has it.
std::string NeverText() {
    const INT nEngine = basGetProfileInt("Languages", "Engine", kEnglish);
    const WORD wEngine = nEngine > 0 && nEngine <= 0xFFFF ? static_cast<WORD>(nEngine) : kEnglish;
    std::string text = LanguageString(wEngine, IDS_BAS_NEVER);
    if (text.empty() && wEngine != kEnglish)
        text = LanguageString(kEnglish, IDS_BAS_NEVER);
    return text.empty() ? "Never" : text;
}

// Date and time in the time zone and the LC_TIME locale of the user's
// environment; UTF-8 whatever the environment's character set, since texts
// of this system are UTF-8.
std::string LocalTimeText(DWORD dwTime) {
    const time_t t = static_cast<time_t>(dwTime);
    tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return {};
    locale_t base = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (base == static_cast<locale_t>(nullptr))
        base = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (base == static_cast<locale_t>(nullptr))
        return {};
    locale_t user = newlocale(LC_TIME_MASK, "", base);
    if (user == static_cast<locale_t>(nullptr))
        user = base; // an environment naming a locale the system lacks
    char szText[128];
    const std::size_t n = strftime_l(szText, sizeof szText, "%x %X", &local, user);
    freelocale(user);
    return std::string(szText, n);
}

} // namespace

extern "C" DWORD basTime2String(LPSTR buffer, DWORD capacity, DWORD time, DWORD) {
    if (buffer == nullptr || capacity == 0)
        return ERROR_INVALID_PARAMETER;
    const std::string text = time == 0 ? NeverText() : LocalTimeText(time);
    lstrcpynA(buffer, text.c_str(), static_cast<int>(capacity));
    if (text.empty())
        return ERROR_INVALID_PARAMETER;
    return text.size() < capacity ? 0 : ERROR_INSUFFICIENT_BUFFER;
}
