// A small Qt front end of the configuration plug-in, as docs/plugin.md shows
// it: a window of its own with a Settings button, which opens the plug-in's
// dialog modal over that window, and a list of what the update page's links
// asked for. The plug-in is loaded with dlopen; the framework function that
// gives the window its handle is found in the plug-in's handle too.
#pragma once

#include <framework/FrontEndWindow.h>
#include <kivCfgP.h>

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <string>

class QLabel;
class QListWidget;

// The plug-in and the entries the front end takes from it.
struct SPluginEntries {
    void* hLibrary = nullptr;
    uint32_t (*pfnInit)() = nullptr;
    uint32_t (*pfnDoConfig)(const CFP_PARAMS*) = nullptr;
    uint32_t (*pfnFree)() = nullptr;
    AFX_HWND (*pfnAttachWindow)(void*, AFX_FRONTEND_PROC, void*) = nullptr;
    int (*pfnDetachWindow)(AFX_HWND) = nullptr;

    // dlopen and dlsym; false with the reason in error.
    bool Load(const std::string& path, std::string& error);
    void Unload();
};

class CExampleFrontEnd : public QWidget {
public:
    // The plug-in must be initialised (cfpInitLibrary) and outlive the window.
    explicit CExampleFrontEnd(const SPluginEntries& plugin);
    ~CExampleFrontEnd() override;

    // Opens the settings modal over this window; the result of cfpDoConfig.
    uint32_t OpenSettings();
    // What the update page's links asked for, in order.
    QStringList Requests() const { return m_requests; }
    AFX_HWND Handle() const { return m_hWnd; }

private:
    static intptr_t OnMessage(void* pContext, AFX_HWND hWnd, uint32_t message, uintptr_t wParam,
                              intptr_t lParam);

    const SPluginEntries& m_plugin;
    AFX_HWND m_hWnd = nullptr;
    QListWidget* m_pRequests = nullptr;
    QLabel* m_pResult = nullptr;
    QStringList m_requests;
};
