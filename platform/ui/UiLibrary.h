// CUiLibrary: the state of the UI library between usiInitLibrary and the last
// usiFreeLibrary: the initialisation count, the Qt application object when
// this library made it, the language module, the image lists and the skin.
#pragma once

#include "UiSkin.h"

#include <framework/ImageList.h>
#include <win32/WinTypes.h>

#include <string>

class QApplication;

class CUiLibrary {
public:
    static CUiLibrary& Get();

    DWORD Init();
    DWORD Free();
    bool IsInitialised() const { return m_nRefCount > 0; }

    HINSTANCE GetLang() const { return m_hLang; }
    WORD GetLanguageID() const { return m_wLanguage; }
    // "<program folder>/Lang/<id>" of the loaded language module.
    const std::string& GetLanguageFolder() const { return m_strLanguageFolder; }
    CImageList* GetImageList(int nList);
    CUiSkin& GetSkin() { return m_skin; }
    // True when this library made the Qt application object.
    bool OwnsApplication() const { return m_pOwnApp != nullptr; }

private:
    CUiLibrary() = default;
    DWORD LoadLanguage();
    bool LoadLanguageModule(WORD wLanguage, DWORD* pdwCode);
    void BuildImageLists();

    int m_nRefCount = 0;
    QApplication* m_pOwnApp = nullptr;
    HINSTANCE m_hLang = nullptr;
    WORD m_wLanguage = 0;
    std::string m_strLanguageFolder;
    CImageList m_imageLists[2];
    CUiSkin m_skin;
};
