/*
 * Fills the gaps in Qt's icon theme settings from the environment. Prepare appends the desktop
 * icon folders that exist, then sets the theme and fallback names where they are open. It has to
 * run before icons are looked up, and a second run in the same environment changes nothing.
 */
#include "UiIconTheme.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>
#include <QtGui/QIcon>

#include <cstdlib>

namespace {

// The icon folders of the freedesktop base directories, in their order.
QStringList DesktopIconFolders() {
    QStringList folders;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored, and the default below the home folder is used instead.
    if (dataHome != nullptr && dataHome[0] == '/')
        folders << QString::fromLocal8Bit(dataHome) + QStringLiteral("/icons");
    else if (home != nullptr && home[0] == '/')
        folders << QString::fromLocal8Bit(home) + QStringLiteral("/.local/share/icons");
    if (home != nullptr && home[0] == '/')
        folders << QString::fromLocal8Bit(home) + QStringLiteral("/.icons");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    const QString dirs = dataDirs != nullptr && dataDirs[0] != '\0'
                             ? QString::fromLocal8Bit(dataDirs)
                             : QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (dir.startsWith(QLatin1Char('/')))
            folders << dir + QStringLiteral("/icons");
    return folders;
}

} // namespace

void CUiIconTheme::Prepare() {
    QStringList paths = QIcon::themeSearchPaths();
    bool bChanged = false;
    for (const QString& folder : DesktopIconFolders())
        if (!paths.contains(folder) && QDir(folder).exists()) {
            // Appending keeps Qt's own folders first. The list grows during the loop, so a folder
            // named twice in the environment is added once.
            paths << folder;
            bChanged = true;
        }
    if (bChanged)
        QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    const QString fallback = QIcon::fallbackThemeName();
    // A fallback of "hicolor" is treated as if none were named.
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QString::fromLatin1(PackagedTheme()));
}
