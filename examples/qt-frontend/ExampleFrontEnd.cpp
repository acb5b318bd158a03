/*
 * Loads a plug-in's entry points and runs a Qt window that opens the plug-in's settings and lists
 * the requests that come back. SPluginEntries::Load fills a table of function pointers, the window
 * keeps a reference to that table and calls through it, and Unload must come after the last such
 * call. The constructor trades the widget for a handle, OpenSettings passes that handle as the
 * dialog's parent, and messages sent to it arrive in OnMessage.
 */
#include "ExampleFrontEnd.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <dlfcn.h>

namespace {

// F is deduced from the field passed in, so the cast takes that field's declared signature. On
// failure pfn is null and error names the entry.
template <typename F> bool Find(void* hLibrary, const char* name, F& pfn, std::string& error) {
    pfn = reinterpret_cast<F>(dlsym(hLibrary, name));
    if (pfn == nullptr)
        error = std::string("no ") + name + " in the plug-in";
    return pfn != nullptr;
}

} // namespace

bool SPluginEntries::Load(const std::string& path, std::string& error) {
    // RTLD_NOW resolves function references during the load, so an unresolved one fails here and
    // not in a later call.
    hLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (hLibrary == nullptr) {
        error = dlerror();
        return false;
    }
    // The window functions belong to the dialog framework, which the plug-in
    // brings along: dlsym finds them through the plug-in's handle.
    return Find(hLibrary, "cfpInitLibrary", pfnInit, error) &&
           Find(hLibrary, "cfpDoConfig", pfnDoConfig, error) &&
           Find(hLibrary, "cfpFreeLibrary", pfnFree, error) &&
           Find(hLibrary, "AfxAttachFrontEndWindow", pfnAttachWindow, error) &&
           Find(hLibrary, "AfxDetachFrontEndWindow", pfnDetachWindow, error);
}

void SPluginEntries::Unload() {
    // The pointers lead into the closed library, so all are reset with the handle; a second call
    // finds a null handle and closes nothing.
    if (hLibrary != nullptr)
        dlclose(hLibrary);
    *this = SPluginEntries();
}

CExampleFrontEnd::CExampleFrontEnd(const SPluginEntries& plugin) : m_plugin(plugin) {
    setWindowTitle(QStringLiteral("Example front end"));
    auto* pLayout = new QVBoxLayout(this);
    auto* pSettings = new QPushButton(QStringLiteral("&Settings..."), this);
    m_pRequests = new QListWidget(this);
    m_pResult = new QLabel(this);
    pLayout->addWidget(pSettings);
    pLayout->addWidget(new QLabel(QStringLiteral("Asked for by the settings:"), this));
    pLayout->addWidget(m_pRequests);
    pLayout->addWidget(m_pResult);
    connect(pSettings, &QPushButton::clicked, this, [this] { OpenSettings(); });
    // From now on this window can own the dialog and receive its messages.
    m_hWnd = m_plugin.pfnAttachWindow(this, &CExampleFrontEnd::OnMessage, this);
}

CExampleFrontEnd::~CExampleFrontEnd() {
    // This body runs before the QWidget base is destroyed, so the widget still exists while its
    // handle is detached.
    if (m_hWnd != nullptr)
        m_plugin.pfnDetachWindow(m_hWnd);
}

uint32_t CExampleFrontEnd::OpenSettings() {
    CFP_PARAMS params{};
    params.dwFlags = CFP_FLAG_ENHANCED;
    params.hWndParent = m_hWnd;
    params.nInitialPage = 0;
    const uint32_t result = m_plugin.pfnDoConfig(&params);
    m_pResult->setText(result == CFP_OK ? QStringLiteral("Settings saved.")
                       : result == CFP_E_CANCELLED
                           ? QStringLiteral("Settings left as they were.")
                           : QStringLiteral("The settings failed: %1").arg(result));
    return result;
}

intptr_t CExampleFrontEnd::OnMessage(void* pContext, AFX_HWND, uint32_t message, uintptr_t,
                                     intptr_t) {
    // A static member has no this: the window passed itself as the last argument of
    // pfnAttachWindow and gets it back here.
    auto* self = static_cast<CExampleFrontEnd*>(pContext);
    QString request;
    if (message == CFP_WM_UPDATE_LINK1)
        request = QStringLiteral("Update now");
    else if (message == CFP_WM_UPDATE_LINK2)
        request = QStringLiteral("Show the update log");
    else
        return 0;
    // A real front end would start the update or show its log here.
    self->m_requests.append(request);
    self->m_pRequests->addItem(request);
    return 0;
}
