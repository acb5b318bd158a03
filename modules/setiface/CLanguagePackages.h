// Language packages: the languages installed in the language folders that
// basCreateLanguagePath gives (<program folder>/Lang/<ID>/), and the packages
// in <program folder>/Setup/Packages/<ID>/ that can be installed from.
//
// A language is installed when its folder holds a language module "Lang.dll";
// a package is a folder of that form too, with the module and whatever else
// belongs to the language (its help). Modules are read as resource modules,
// never loaded as code, so a package can only bring resources.
//
// Installing copies the package into a hidden temporary folder beside the
// language folder (".<ID>.install-XXXXXX") and renames it into place: the
// language appears whole or not at all, and a failed copy leaves nothing.
// Removing renames the language folder away first (".<ID>.remove-XXXXXX")
// and deletes it then. Both hold the named mutex "Setiface" that the product's
// users of the setup interface share, and clear what an earlier, interrupted
// change left behind. English (1033), the language the product falls back
// to, and the language the interface is shown in are never removed.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <vector>

struct SLanguage {
    WORD wId = 0;
    std::string name; // string 74 of its module, its own name; "" when it has none
};

class CLanguagePackages {
public:
    static constexpr WORD kEnglish = 1033;

    // Languages installed, by ascending ID.
    static std::vector<SLanguage> Installed();
    // Packages whose language is not installed, by ascending ID.
    static std::vector<SLanguage> Available();
    static bool IsInstalled(WORD wId);
    static bool HasPackage(WORD wId);

    static std::string LanguageFolder(WORD wId);
    static std::string PackageFolder(WORD wId);

    enum class ERemoval { Allowed, English, Shown, NotInstalled };
    // Whether the language may be removed while wShown is the interface's.
    static ERemoval CanRemove(WORD wId, WORD wShown);

    // 0, ERROR_FILE_NOT_FOUND (no such package), ERROR_BAD_FORMAT (the
    // package has no language module, or holds something other than files
    // and folders), ERROR_ALREADY_EXISTS (installed), ERROR_TIMEOUT (another
    // change holds the mutex for more than 10 s), or a file system code.
    static DWORD Install(WORD wId);
    // 0, ERROR_ACCESS_DENIED when CanRemove refuses (English, the shown
    // language), ERROR_FILE_NOT_FOUND when not installed, ERROR_TIMEOUT, or a
    // file system code.
    static DWORD Remove(WORD wId, WORD wShown);

    // The language of a language module's file (Lang/<ID>/Lang.dll), or 0.
    static WORD LanguageOfModule(const std::string& modulePath);
};
