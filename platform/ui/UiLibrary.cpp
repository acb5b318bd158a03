/*
 * Brings the UI library up on the first Init and takes it down on the matching last Free; the usi
 * functions forward to the one instance. Init goes from the Qt application to the language module,
 * the image lists and the skin. That order matters, since the icons take their letters from the
 * module's strings and the skin starts from the application's palette. Free gives everything up
 * again, with the application last.
 */
#include "UiLibrary.h"

#include "UiHelpViewer.h"
#include "UiIconTheme.h"
#include "UiImageFactory.h"

#include <base/kivBase.h>
#include <framework/Messages.h>
#include <ui/kivUInt.h>
#include <win32/Module.h>

#include <QtWidgets/QApplication>

namespace {

constexpr WORD kEnglish = 1033;
constexpr DWORD kNotInitialised = 0x7FFF0011u;

// Qt keeps references to argc and argv for the life of the application object.
int g_argc = 1;
// Qt takes writable argument strings, so the name is an array and not a literal.
char g_arg0[] = "kivUInt";
char* g_argv[] = {g_arg0, nullptr};

} // namespace

CUiLibrary& CUiLibrary::Get() {
    static CUiLibrary library;
    return library;
}

DWORD CUiLibrary::Init() {
    // Later calls only count, and each successful Init needs its own Free. A failed Init is not
    // counted.
    if (m_nRefCount > 0) {
        ++m_nRefCount;
        return 0;
    }
    QCoreApplication* pExisting = QCoreApplication::instance();
    if (pExisting == nullptr) {
        // Only an application made here is remembered and later deleted; one that the host program
        // made is left alone.
        m_pOwnApp = new QApplication(g_argc, g_argv);
    } else if (qobject_cast<QApplication*>(pExisting) == nullptr) {
        // A console-only application object cannot show windows, and a second
        // one cannot be made.
        return ERROR_NOT_SUPPORTED;
    }
    const DWORD dwCode = LoadLanguage();
    // Removing the application again leaves the state as it was, so Init can be tried once more.
    if (dwCode != 0) {
        delete m_pOwnApp;
        m_pOwnApp = nullptr;
        return dwCode;
    }
    BuildImageLists();
    // The result is ignored because running without a skin is a normal state.
    m_skin.Load();
    m_nRefCount = 1;
    return 0;
}

DWORD CUiLibrary::Free() {
    if (m_nRefCount <= 0)
        return kNotInitialised;
    if (--m_nRefCount > 0)
        return 0;
    // The help window is a Qt widget, so it must go before the application object does.
    CUiHelpViewer::Close();
    m_skin.Clear();
    for (CImageList& list : m_imageLists)
        list.DeleteImageList();
    if (m_hLang != nullptr) {
        FreeLibrary(m_hLang);
        m_hLang = nullptr;
    }
    m_wLanguage = 0;
    m_strLanguageFolder.clear();
    delete m_pOwnApp;
    m_pOwnApp = nullptr;
    return 0;
}

DWORD CUiLibrary::LoadLanguage() {
    const INT nEngine = basGetProfileInt("Languages", "Engine", kEnglish);
    // Language identifiers are 16 bits wide: 0, negative values and 70000 all become English.
    const WORD wWanted = nEngine > 0 && nEngine <= 0xFFFF ? static_cast<WORD>(nEngine) : kEnglish;
    DWORD dwCode = 0;
    if (LoadLanguageModule(wWanted, &dwCode))
        return 0;
    // English is not tried twice. When both modules fail, the code returned is that of the English
    // attempt.
    if (wWanted != kEnglish && LoadLanguageModule(kEnglish, &dwCode))
        return 0;
    return dwCode != 0 ? dwCode : ERROR_MOD_NOT_FOUND;
}

bool CUiLibrary::LoadLanguageModule(WORD wLanguage, DWORD* pdwCode) {
    char szFolder[MAX_PATH] = {};
    const DWORD dwPath = basCreateLanguagePath(wLanguage, szFolder, sizeof szFolder);
    if (dwPath != 0 || szFolder[0] == '\0') {
        *pdwCode = dwPath != 0 ? dwPath : ERROR_PATH_NOT_FOUND;
        return false;
    }
    char szModule[MAX_PATH] = {};
    basCreatePath(szFolder, "Lang.dll", szModule, sizeof szModule);
    if (szModule[0] == '\0') {
        *pdwCode = ERROR_PATH_NOT_FOUND;
        return false;
    }
    HMODULE hModule = LoadLibraryA(szModule);
    if (hModule == nullptr) {
        *pdwCode = GetLastError() != 0 ? GetLastError() : ERROR_MOD_NOT_FOUND;
        return false;
    }
    // The members change only after the module has loaded, so a failed first attempt leaves
    // nothing behind for the English one.
    m_hLang = hModule;
    m_wLanguage = wLanguage;
    m_strLanguageFolder = szFolder;
    return true;
}

void CUiLibrary::BuildImageLists() {
    // One icon per index for both lists: it makes its pictures when a control
    // first paints it, once per size (nothing is drawn here).
    CUiIconTheme::Prepare();
    static const int kSizes[2] = {16, 32};
    for (int n = 0; n < 2; ++n)
        m_imageLists[n].Create(kSizes[n], kSizes[n], ILC_COLOR32 | ILC_MASK, USI_IMAGE_COUNT, 0);
    // Every index gets an icon, used or not, so that the position in the list equals the image
    // index; leaving out the gaps would shift all later icons.
    for (int i = 0; i < USI_IMAGE_COUNT; ++i) {
        const QIcon icon = CUiImageFactory::Icon(i);
        for (CImageList& list : m_imageLists)
            list.Add(icon);
    }
}

CImageList* CUiLibrary::GetImageList(int nList) {
    // List 0 holds the 16-pixel icons and list 1 the 32-pixel ones. The pointer stays the
    // library's property, and its images are deleted by the last Free.
    if (m_nRefCount <= 0 || nList < 0 || nList > 1)
        return nullptr;
    return &m_imageLists[nList];
}

DWORD usiInitLibrary(DWORD) {
    return CUiLibrary::Get().Init();
}

DWORD usiFreeLibrary() {
    return CUiLibrary::Get().Free();
}

HINSTANCE usiGetLang() {
    return CUiLibrary::Get().GetLang();
}

CImageList* usiGetImageList(int nList) {
    return CUiLibrary::Get().GetImageList(nList);
}
