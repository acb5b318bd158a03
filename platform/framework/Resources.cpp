#include <framework/ModuleState.h>
#include <framework/QtBridge.h>
#include <framework/Resources.h>

#include <win32/ResourceModule.h>
#include <win32/WinError.h>

#include <QtGui/QPixmap>

#include <vector>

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
    if (icon->png.empty() ||
        !pixmap.loadFromData(icon->png.data(), static_cast<uint>(icon->png.size()), "PNG")) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return AfxCreateIcon(QIcon(pixmap));
}

HICON AfxLoadIcon(UINT nIDResource) {
    return LoadIconFromModule(AfxGetResourceHandle(), nIDResource);
}
