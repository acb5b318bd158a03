/*
 * Runs a file dialog with Qt's own QFileDialog, set up from an OPENFILENAME-style structure. The
 * constructor fills m_ofn, DoModal reads it when called, so changes made to it in between take
 * effect, and shows the dialog with the owner disabled. An accepted choice is stored in
 * m_strPathName, from which the name, extension and folder getters are worked out on each call.
 * They are therefore meaningful only after DoModal has returned IDOK.
 */
#include "ModalStack.h"

#include <framework/FileDialog.h>
#include <framework/QtBridge.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// "Reports (*.rpt)|*.rpt|All files (*.*)|*.*||" -> Qt name filters.
QStringList ConvertFilter(const std::string& filter) {
    // The example splits into six parts. The first two pairs give "Reports (*.rpt) (*.rpt)" and
    // "All files (*.*) (*)"; the third pair is empty and ends the loop. A last description without
    // patterns is dropped, and an empty filter gives an empty list.
    QStringList parts = AfxToQString(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break;
        QStringList list;
        for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            // "*.*" matches every name on the target system.
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            list << p;
        }
        if (list.isEmpty())
            list << QStringLiteral("*");
        // Qt reads the patterns from the last parentheses of the entry.
        result << description + QStringLiteral(" (") + list.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName,
                         DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize)
    : CDialog(0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt ? lpszDefExt : ""), m_strFileName(lpszFileName ? lpszFileName : ""),
      m_strFilter(lpszFilter ? lpszFilter : "") {
    m_ofn.lStructSize = dwSize != 0 ? dwSize : 152;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    // These pointers borrow the buffers of m_strDefExt and m_strFilter, so changing either string
    // later would leave m_ofn pointing at old storage. An empty string is passed as null.
    m_ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
    m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    // Qt cannot create a widget without an application object, so this reports failure before
    // trying.
    if (QApplication::instance() == nullptr)
        return -1;
    CWnd* owner = GetSafeOwner(m_pParentWnd);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    DWORD flags = m_ofn.Flags;
    if (m_bOpenFileDialog)
        dialog.setFileMode((flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // The save dialog asks before an existing file is replaced only when told
    // to; an open dialog never asks, as on the target system.
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     m_bOpenFileDialog || !(flags & OFN_OVERWRITEPROMPT));
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (m_ofn.lpstrTitle != nullptr)
        dialog.setWindowTitle(AfxToQString(m_ofn.lpstrTitle));
    if (m_ofn.lpstrDefExt != nullptr)
        dialog.setDefaultSuffix(AfxToQString(m_ofn.lpstrDefExt));
    QStringList filters = ConvertFilter(m_ofn.lpstrFilter ? m_ofn.lpstrFilter : "");
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // This structure size selects a dialog whose sidebar lists no places.
    if (m_ofn.lStructSize == OPENFILENAME_SIZE_VERSION_400)
        dialog.setSidebarUrls({});
    if (m_ofn.lpstrInitialDir != nullptr)
        dialog.setDirectory(AfxToQString(m_ofn.lpstrInitialDir));
    // Comes after the initial directory so that a folder in the file name wins. "reports\may.rpt"
    // becomes "reports/may.rpt"; if "reports" exists the dialog opens there, otherwise the folder
    // stays as it was and only "may.rpt" is preselected.
    if (!m_strFileName.empty()) {
        QString name = AfxToQString(m_strFileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
        QFileInfo info(name);
        if (name.contains(QLatin1Char('/')) && info.dir().exists())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(name.contains(QLatin1Char('/')) ? info.fileName() : name);
    }
    dialog.setWindowModality(Qt::ApplicationModal);

    // The handle is saved because the owner may be destroyed while the dialog runs; afterwards
    // only the handle is used, and IsWindow tests it first.
    HWND hOwner = owner ? owner->m_hWnd : nullptr;
    bool disabled = false;
    // An owner that was already disabled is left so, and is not enabled at the end either.
    if (owner != nullptr && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        disabled = true;
    }
    int result = 0;
    {
        // The scope ends with this block, so the dialog is off the modal stack before the owner is
        // enabled again.
        CModalScope scope(CModalStack::Kind::FileDialog, &dialog);
        result = dialog.exec();
    }
    if (disabled && ::IsWindow(hOwner))
        ::EnableWindow(hOwner, TRUE);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    QString chosen = dialog.selectedFiles().first();
    // A choice in a folder that does not exist counts as cancelled; m_strPathName keeps its
    // earlier value, as with any cancel.
    if ((flags & OFN_PATHMUSTEXIST) && !QFileInfo(chosen).dir().exists())
        return IDCANCEL;
    // Makes the path absolute and resolves its dots: "/data/old/../may.rpt" is stored as
    // "/data/may.rpt".
    m_strPathName = AfxFromQString(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()));
    return IDOK;
}

std::string CFileDialog::GetPathName() const {
    return m_strPathName;
}

std::string CFileDialog::GetFileName() const {
    return AfxFromQString(QFileInfo(AfxToQString(m_strPathName)).fileName());
}

std::string CFileDialog::GetFileExt() const {
    // The part after the last dot, without the dot: "log.tar.gz" gives "gz".
    return AfxFromQString(QFileInfo(AfxToQString(m_strPathName)).suffix());
}

std::string CFileDialog::GetFolderPath() const {
    return AfxFromQString(QFileInfo(AfxToQString(m_strPathName)).absolutePath());
}
