/*
 * Checks a link address against a short list of schemes and hands it to the opener that was set,
 * or to the desktop when there is none. Open repeats the check itself, so a custom opener never
 * receives a refused address.
 */
#include "UrlOpener.h"

#include <framework/QtBridge.h>

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <cstdio>

namespace {

CUrlOpener::Opener& Current() {
    static CUrlOpener::Opener opener;
    return opener;
}

} // namespace

void CUrlOpener::Set(Opener opener) {
    Current() = std::move(opener);
}

bool CUrlOpener::IsAllowed(const std::string& url) {
    const QUrl parsed(AfxToQString(url), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
            scheme == QLatin1String("ftp")) &&
           !parsed.host().isEmpty();
}

bool CUrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        std::fprintf(stderr,
                     "toolkit: link address \"%s\" is not a web or mail address; not opened\n",
                     url.c_str());
        return false;
    }
    if (Current())
        return Current()(url);
    return QDesktopServices::openUrl(QUrl(AfxToQString(url), QUrl::StrictMode));
}
