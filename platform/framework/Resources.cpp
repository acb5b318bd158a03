#include <framework/ModuleState.h>
#include <framework/QtBridge.h>
#include <framework/Resources.h>

#include <win32/ResourceModule.h>
#include <win32/WinError.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtGui/QPixmap>

#include <vector>

namespace {

// The picture of an icon resource, decoded once per application object:
// dialogs load their icon every time they open, and decoding asks the image
// plug-ins each time. Keyed by the picture's bytes, so that a module freed
// and another loaded at the same address never gets a stale picture.
bool DecodeIcon(const std::vector<BYTE>& png, QPixmap& pixmap) {
    static QHash<QByteArray, QPixmap> cache;
    static QCoreApplication* cacheOwner = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (app != cacheOwner) {
        cache.clear();
        cacheOwner = app;
        // Pictures go before the application object that made them.
        if (app != nullptr)
            QObject::connect(app, &QObject::destroyed, [] {
                cache.clear();
                cacheOwner = nullptr;
            });
    }
    const QByteArray key(reinterpret_cast<const char*>(png.data()),
                         static_cast<qsizetype>(png.size()));
    if (auto it = cache.constFind(key); it != cache.constEnd()) {
        pixmap = *it;
        return true;
    }
    if (!pixmap.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG"))
        return false;
    // A module holds a few icons; a bound keeps a process that loads many
    // modules from keeping every picture.
    if (cache.size() >= 64)
        cache.clear();
    if (app != nullptr)
        cache.insert(key, pixmap);
    return true;
}

} // namespace

BOOL AfxLoadString(UINT nID, std::string& rString) {
    rString.clear();
    HMODULE module = AfxGetResourceHandle();
    if (module == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return FALSE;
    }
    int length = LoadStringA(module, nID, nullptr, 0);
    if (length <= 0)
        return FALSE;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    int copied = LoadStringA(module, nID, buffer.data(), static_cast<int>(buffer.size()));
    rString.assign(buffer.data(), static_cast<std::size_t>(copied));
    return TRUE;
}

int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf) {
    if (lpszBuf == nullptr || nMaxBuf == 0)
        return 0;
    lpszBuf[0] = '\0';
    HMODULE module = AfxGetResourceHandle();
    if (module == nullptr)
        return 0;
    return LoadStringA(module, nID, lpszBuf, static_cast<int>(nMaxBuf));
}

std::string AfxLoadStringOrEmpty(UINT nID) {
    std::string s;
    AfxLoadString(nID, s);
    return s;
}

HICON LoadIconFromModule(HMODULE hModule, UINT nIDResource) {
    if (hModule == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const res::Icon* icon = FindIconResource(hModule, static_cast<int>(nIDResource));
    if (icon == nullptr)
        return nullptr;
    QPixmap pixmap;
    if (icon->png.empty() || !DecodeIcon(icon->png, pixmap)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return AfxCreateIcon(QIcon(pixmap));
}

HICON AfxLoadIcon(UINT nIDResource) {
    return LoadIconFromModule(AfxGetResourceHandle(), nIDResource);
}
