// CFileDialog: the open and save dialogs.
//
// Built on Qt's own (non-native) file dialog so that automation can answer it.
// The filter is the target system's text, pairs of description and patterns
// separated by "|" ("Reports (*.rpt)|*.rpt|All files (*.*)|*.*||"; several
// patterns in one pair are separated by ";", and "*.*" matches every name). The
// default extension is added to a chosen name that has none. The initial file
// name may be a full path (its folder is shown) or a name or pattern.
//
// Flags as on the target system: OFN_OVERWRITEPROMPT asks before an existing
// file is chosen in a save dialog (an open dialog ignores it, as the target
// system does); OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST refuse names whose file
// or folder does not exist; OFN_HIDEREADONLY, OFN_EXPLORER and OFN_NOCHANGEDIR
// are accepted. A structure size of 76 (the classic layout) shows the dialog
// without the side bar of places.
#pragma once

#include <framework/Dialog.h>

#include <string>

struct OPENFILENAMEA {
    DWORD lStructSize = 0;
    HWND hwndOwner = nullptr;
    LPCSTR lpstrFilter = nullptr;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    LPCSTR lpstrDefExt = nullptr;
};
using OPENFILENAME = OPENFILENAMEA;

#define OPENFILENAME_SIZE_VERSION_400 76u

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                         LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr, DWORD dwSize = 0);
    ~CFileDialog() override;

    // IDOK with the choice, IDCANCEL when the user cancelled.
    INT_PTR DoModal() override;
    // The full path of the choice.
    std::string GetPathName() const;
    // The file name of the choice, without folder.
    std::string GetFileName() const;
    // The extension of the choice, without the dot.
    std::string GetFileExt() const;
    std::string GetFolderPath() const;

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

private:
    std::string m_strDefExt;
    std::string m_strFileName;
    std::string m_strFilter;
    std::string m_strPathName;
};
