/*
 * Tracks which module's state is current on each thread, so that resource and instance handles
 * resolve to the right module. A guard switches the thread's state and restores the previous one,
 * and with none set the application's state is used.
 */
#include <framework/ModuleState.h>

#include <win32/Module.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

std::mutex g_statesLock;

std::map<const void*, std::unique_ptr<AFX_MODULE_STATE>>& States() {
    static std::map<const void*, std::unique_ptr<AFX_MODULE_STATE>> states;
    return states;
}

AFX_MODULE_STATE g_appState;
thread_local AFX_MODULE_STATE* t_pCurrent = nullptr;

} // namespace

AFX_MODULE_STATE* AfxGetModuleStateOf(const void* pDso) {
    std::lock_guard<std::mutex> lock(g_statesLock);
    // Indexing creates an empty slot on first request. The state is held by pointer, so its
    // address stays the same as the map grows.
    auto& slot = States()[pDso];
    if (!slot) {
        slot = std::make_unique<AFX_MODULE_STATE>();
        slot->m_pDso = pDso;
    }
    return slot.get();
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return &g_appState;
}

AFX_MODULE_STATE* AfxGetModuleState() {
    return t_pCurrent ? t_pCurrent : &g_appState;
}

CModuleContextGuard::CModuleContextGuard(AFX_MODULE_STATE* pState) : m_pPrevious(t_pCurrent) {
    // A null state leaves the current one in force.
    if (pState != nullptr)
        t_pCurrent = pState;
}

CModuleContextGuard::~CModuleContextGuard() {
    t_pCurrent = m_pPrevious;
}

HINSTANCE AfxGetResourceHandle() {
    AFX_MODULE_STATE* p = AfxGetModuleState();
    // A module without its own resource handle falls back to the application's, which may also be
    // null.
    if (p->m_hCurrentResourceHandle != nullptr)
        return p->m_hCurrentResourceHandle;
    return g_appState.m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}
